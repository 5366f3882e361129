// SPDX-License-Identifier: MIT
// GoogleTest's main for the tests run under an emulator (LIGHTING_EMULATOR,
// qemu-aarch64's path). A "threadsafe" death test runs the test program
// again, with execv of the path GoogleTest was given first; the kernel
// cannot run an arm64 program itself here, so that path is the
// emulator's, and the program's own follows as the emulator's argument.
#include <gtest/gtest.h>

#include <vector>

int main(int argc, char **argv) {
  static char emulator[] = LIGHTING_EMULATOR;
  std::vector<char *> arguments{emulator};
  arguments.insert(arguments.end(), argv, argv + argc);
  arguments.push_back(nullptr);
  int count = argc + 1;
  ::testing::InitGoogleTest(&count, arguments.data());
  return RUN_ALL_TESTS();
}
