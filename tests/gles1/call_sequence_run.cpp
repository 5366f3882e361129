// SPDX-License-Identifier: MIT
// The run's seed and count of sequences, from the command line or the
// environment.
#include <cstdlib>
#include <cstring>

#include "call_sequence.h"

namespace call_sequences {

Run &run() {
  // The environment is read once, at the first call; parseRun() then writes to this same object,
  // so the command line overrides it.
  static Run theRun = [] {
    Run r;
    if (const char *seed = std::getenv("LIGHTING_SEED"))
      r.seed = std::strtoull(seed, nullptr, 10);
    if (const char *count = std::getenv("LIGHTING_SEQUENCES"))
      r.sequences = std::atoi(count);
    return r;
  }();
  return theRun;
}

// Takes its own options out and moves the others down: "t --seed 7 x" becomes "t x" with argc 2.
// On false, argc is unchanged.
bool parseRun(int &argc, char **argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const bool seed = std::strcmp(argv[i], "--seed") == 0;
    const bool count = std::strcmp(argv[i], "--sequences") == 0;
    if (!seed && !count) {
      argv[kept++] = argv[i];
      continue;
    }
    if (i + 1 == argc) return false;
    char *end = nullptr;
    const unsigned long long value = std::strtoull(argv[++i], &end, 10);
    // Trailing characters, as in "12x", refuse the whole command line.
    if (*end != '\0') return false;
    if (seed)
      run().seed = value;
    else
      run().sequences = int(value);
  }
  argc = kept;
  argv[argc] = nullptr;
  return true;
}

}  // namespace call_sequences
