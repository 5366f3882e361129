// SPDX-License-Identifier: MIT
// The program's heap on the web, in place of Emscripten's allocators
// (linked with -sMALLOC=none), which weigh on the page for a program that
// allocates a few blocks at its start (its state, strings, the menus'
// callbacks) and again only when WebGL's context comes back (the GL
// layer's pipeline). Each block takes a power of two of the heap, and
// a freed block waits in its size's list for the next of that size: so
// the heap grows only with the most blocks of each size live at once,
// however often the context comes and goes. The heap is the module's
// memory after its data and stack, which does not grow (the program needs
// far less of it than WebAssembly's memory starts with).
#include <cstddef>
#include <cstdint>
#include <cstring>

// Where the linker ends the module's data and stack.
extern "C" char __heap_base;

namespace {

// Every block starts on 16 bytes (the widest value WebAssembly has, a SIMD
// vector; max_align_t asks only 8), after a header of as many bytes that
// says its size.
constexpr size_t kHeader = 16;
constexpr unsigned kSizes = 28;  // blocks of 16 bytes to 2 GB

struct Block {
  Block *next;  // in its size's list, while free
};
Block *freed[kSizes];

// The size (kHeader << size) of the block that holds bytes, or kSizes.
unsigned sizeFor(size_t bytes) {
  unsigned size = 0;
  while (size < kSizes && (kHeader << size) - kHeader < bytes) ++size;
  return size;
}

unsigned &sizeOf(void *pointer) {
  return *reinterpret_cast<unsigned *>(static_cast<char *>(pointer) - kHeader);
}

uintptr_t used;  // the heap's end so far, once known

// More of the heap, aligned as a block's start; null when there is none.
char *grow(size_t bytes) {
  if (!used)
    used = (reinterpret_cast<uintptr_t>(&__heap_base) + kHeader - 1) / kHeader *
           kHeader;
  const uintptr_t end = __builtin_wasm_memory_size(0) * 65536;
  if (bytes > end - used) return nullptr;
  used += bytes;
  return reinterpret_cast<char *>(used - bytes);
}

}  // namespace

extern "C" {

void *malloc(size_t bytes) {
  const unsigned size = sizeFor(bytes);
  if (size == kSizes) return nullptr;
  if (Block *block = freed[size]) {
    freed[size] = block->next;
    return block;
  }
  char *start = grow(kHeader << size);
  if (!start) return nullptr;
  void *pointer = start + kHeader;
  sizeOf(pointer) = size;
  return pointer;
}

void free(void *pointer) {
  if (!pointer) return;
  const unsigned size = sizeOf(pointer);
  auto *block = static_cast<Block *>(pointer);
  block->next = freed[size];
  freed[size] = block;
}

void *calloc(size_t count, size_t each) {
  if (each && count > SIZE_MAX / each) return nullptr;
  void *pointer = malloc(count * each);
  if (pointer) std::memset(pointer, 0, count * each);
  return pointer;
}

void *realloc(void *pointer, size_t bytes) {
  if (!pointer) return malloc(bytes);
  const size_t room = (kHeader << sizeOf(pointer)) - kHeader;
  if (bytes <= room) return pointer;
  void *moved = malloc(bytes);
  if (!moved) return nullptr;
  std::memcpy(moved, pointer, room);
  free(pointer);
  return moved;
}

}  // extern "C"
