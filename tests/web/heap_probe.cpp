// SPDX-License-Identifier: MIT
// The page's heap (platform/web/heap.cpp) asked what a program asks of
// malloc, its answers printed for the browser test: built without the
// compiler's knowledge of malloc, so that each call is made.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

const char *yesNo(bool answer) { return answer ? "yes" : "no"; }

// On 16 bytes, as WebAssembly's widest value (a SIMD vector) needs.
bool aligned(const void *pointer) {
  return reinterpret_cast<uintptr_t>(pointer) % 16 == 0;
}

// Blocks of sizes 0 to 299, each filled with its own byte: how many are
// misaligned, and how many lost their bytes to another.
void blocksApart() {
  constexpr int kBlocks = 300;
  static unsigned char *blocks[kBlocks];
  int misaligned = 0, overwritten = 0;
  for (int size = 0; size < kBlocks; ++size) {
    blocks[size] = static_cast<unsigned char *>(std::malloc(size_t(size)));
    if (!aligned(blocks[size])) ++misaligned;
    std::memset(blocks[size], size & 0xff, size_t(size));
  }
  for (int size = 0; size < kBlocks; ++size) {
    for (int i = 0; i < size; ++i)
      if (blocks[size][i] != (size & 0xff)) {
        ++overwritten;
        break;
      }
    std::free(blocks[size]);
  }
  std::printf("misaligned %d\n", misaligned);
  std::printf("overwritten %d\n", overwritten);
}

// A context lost and given back again and again: its blocks freed and
// asked for anew, in another order. The addresses they were given.
void blocksReused() {
  std::set<uintptr_t> addresses;
  for (int loss = 0; loss < 1000; ++loss) {
    void *pipeline = std::malloc(700);
    void *vertices = std::malloc(96);
    addresses.insert(reinterpret_cast<uintptr_t>(pipeline));
    addresses.insert(reinterpret_cast<uintptr_t>(vertices));
    std::free(pipeline);
    std::free(vertices);
  }
  std::printf("addresses %zu\n", addresses.size());
}

void reallocAndCalloc() {
  auto *text = static_cast<char *>(std::malloc(20));
  std::strcpy(text, "nineteen characters");
  text = static_cast<char *>(std::realloc(text, 5000));
  std::printf("realloc kept %s\n",
              yesNo(text && std::strcmp(text, "nineteen characters") == 0));
  std::free(text);

  void *dirty = std::malloc(64);
  std::memset(dirty, 0xff, 64);
  std::free(dirty);
  const auto *clean = static_cast<unsigned char *>(std::calloc(8, 8));
  bool zero = clean != nullptr;
  for (int i = 0; zero && i < 64; ++i) zero = clean[i] == 0;
  std::printf("calloc zeroed %s\n", yesNo(zero));
  std::free(const_cast<unsigned char *>(clean));
  // A count and size whose product wraps round to 16 bytes.
  std::printf("calloc overflow null %s\n",
              yesNo(std::calloc(SIZE_MAX / 16 + 2, 16) == nullptr));
}

// More than the memory holds: null, every time, and the heap still
// serving once blocks are freed.
void exhausted() {
  std::printf("huge null %s\n", yesNo(std::malloc(SIZE_MAX) == nullptr &&
                                      std::malloc(SIZE_MAX / 2) == nullptr));
  constexpr int kMost = 1 << 12;
  static void *blocks[kMost];
  int given = 0;
  while (given < kMost && (blocks[given] = std::malloc(1 << 20))) {
    std::memset(blocks[given], 1, 1 << 20);
    ++given;
  }
  std::printf("exhausted null %s\n", yesNo(given < kMost));
  for (int i = 0; i < given; ++i) std::free(blocks[i]);
  void *again = std::malloc(1 << 20);
  std::printf("served again %s\n", yesNo(again != nullptr));
  std::free(again);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  blocksApart();
  blocksReused();
  reallocAndCalloc();
  exhausted();
  std::printf("end\n");
  return 0;
}
