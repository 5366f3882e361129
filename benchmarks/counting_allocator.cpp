// SPDX-License-Identifier: MIT
#include "counting_allocator.h"

#include <atomic>
#include <cstddef>

// glibc's own entry points: the definitions below interpose on malloc and
// friends for the whole process and forward to them.
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *pointer, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {
// Constant-initialized, so it can count allocations made before dynamic initializers run.
std::atomic<std::uint64_t> allocations{0};
}

// A running total since the process began; callers subtract two readings to get the count for a
// stretch of code.
std::uint64_t heapAllocations() { return allocations.load(); }

extern "C" {

void *malloc(std::size_t size) {
  // Relaxed order is enough: the increment must be atomic, but no other data is published through
  // the counter.
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}

void *calloc(std::size_t count, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}

void *realloc(void *pointer, std::size_t size) {
  // Counts calls, not bytes or blocks, so resizing an existing block adds one just as a new block
  // does.
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(pointer, size);
}

void *aligned_alloc(std::size_t alignment, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(alignment, size);
}

int posix_memalign(void **result, std::size_t alignment, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  *result = __libc_memalign(alignment, size);
  // Failure is reported through the return value, as POSIX requires.
  return *result != nullptr ? 0 : 12;  // ENOMEM
}

}  // extern "C"
