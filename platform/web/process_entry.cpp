// SPDX-License-Identifier: MIT
// The run-time start-up on the web: WinMain gets the page's query string
// as its command line, its end stops the page's callbacks and tells the
// page, and the toolkit's window takes the page's size.
#include <windows.h>

#include "web_page.h"

int main() {
  std::u16string commandLine = readPageText(lightingPageCommandLine);
  lightingHookProgramEnd();
  lightingFollowPageSize();
  // Any non-null value: the entry does not read it.
  static int instance;
  return WinMain(reinterpret_cast<HINSTANCE>(&instance), nullptr,
                 commandLine.data(), SW_SHOWDEFAULT);
}
