// SPDX-License-Identifier: MIT
// Preloaded into a Wine process by exit_code_test: its Linux side then
// ends 1.5 s after its Windows side has, as the Windows program's does on
// a loaded machine while Mesa tears its llvmpipe threads down. A stand-in
// at a seam the tests cannot reach otherwise: the load that slows Mesa's
// ending cannot be made to order.
#include <unistd.h>

namespace {

__attribute__((destructor)) void endSlowly() { usleep(1500 * 1000); }

}  // namespace
