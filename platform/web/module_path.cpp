// SPDX-License-Identifier: MIT
// GetModuleFileNameW: the path of the page's WebAssembly module.
#include "truncation.h"
#include "web_page.h"
#include "windows.h"

DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  if (module != nullptr) return 0;
  return copyTruncated(readPageText(lightingModulePath), fileName, size);
}
