// SPDX-License-Identifier: MIT
// UTF-8 to UTF-16, for what the layer takes in from Linux (arguments, the
// executable's path). Linux names are bytes, not always valid UTF-8.
#pragma once

#include <string>
#include <string_view>

// Each ill-formed sequence (its maximal valid prefix, or one stray byte)
// becomes one U+FFFD; everything else converts exactly.
std::u16string utf16FromUtf8(std::string_view bytes);
