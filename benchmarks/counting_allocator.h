// SPDX-License-Identifier: MIT
// Counts every heap allocation made in the process (malloc and everything
// built on it: operator new, calloc, realloc, aligned allocations), from
// any thread, driver threads included.
#pragma once

#include <cstdint>

std::uint64_t heapAllocations();
