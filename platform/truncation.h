// SPDX-License-Identifier: MIT
// The copy-out rule of GetModuleFileNameW, apart from where the path comes
// from.
#pragma once

#include <windows.h>

#include <string>

// Writes path into fileName (size units): all of it and a terminator when
// it fits, returning its length; else size - 1 units and a terminator,
// returning size. Writes nothing when size is 0.
DWORD copyTruncated(const std::u16string &path, LPWSTR fileName, DWORD size);
