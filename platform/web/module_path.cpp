// SPDX-License-Identifier: MIT
// GetModuleFileNameW: the path of the page's WebAssembly module.
#include <windows.h>

#include "platform/truncation.h"
#include "web_page.h"

DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  if (module != nullptr) return 0;
  return copyTruncated(readPageText(lightingModulePath), fileName, size);
}
