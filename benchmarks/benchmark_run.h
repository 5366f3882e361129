// SPDX-License-Identifier: MIT
// What the benchmarks of the real program share beyond median.h: their
// "--name value" options, and for the paced ones the measurement of a
// running program's CPU time and frames and the row that reports it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "frame_watch.h"
#include "process.h"

// The value of the last "--name value" pair on the command line, into
// value; left as it is where the pair is not there.
inline void readOption(int argc, char *argv[], const char *name, int &value) {
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::strcmp(argv[i], name) == 0) value = std::atoi(argv[i + 1]);
}

inline void readOption(int argc, char *argv[], const char *name,
                       double &value) {
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::strcmp(argv[i], name) == 0) value = std::atof(argv[i + 1]);
}

struct PacingOptions {
  int runs = 7;
  double seconds = 4;
};

// The pacing benchmarks' --runs and --seconds; nothing, with the usage
// said, where they are out of range.
inline std::optional<PacingOptions> readPacingOptions(int argc, char *argv[],
                                                      const char *benchmark) {
  PacingOptions options;
  readOption(argc, argv, "--runs", options.runs);
  readOption(argc, argv, "--seconds", options.seconds);
  if (options.runs < 1 || !(options.seconds > 0)) {
    std::fprintf(stderr, "usage: %s [--runs N] [--seconds S]\n", benchmark);
    return std::nullopt;
  }
  return options;
}

struct PacedRun {
  double cores = -1;  // CPU time over wall time
  double framesPerSecond = 0;
};

// Frames after the start or the resize that still belong to it (the
// driver's first buffers, or those of the new size; the shaders'
// compilation).
inline constexpr int kSettlingFrames = 30;

// The process's CPU time and frame rate over `seconds` of the frames
// counts, once they have settled; cores < 0 where the frames stop coming.
inline PacedRun measurePaced(pid_t process, FrameWatch &frames,
                             double seconds) {
  using namespace std::chrono_literals;
  PacedRun run;
  for (int i = 0; i < kSettlingFrames; ++i)
    if (!frames.waitForFrame(5s)) return run;
  const auto cpuBefore = cpuTime(process);
  const auto before = std::chrono::steady_clock::now();
  const FrameWatch::Count count =
      frames.countFrames(std::chrono::milliseconds(long(seconds * 1000)), 5s);
  const std::chrono::duration<double> wall =
      std::chrono::steady_clock::now() - before;
  if (count.frames > 0) {
    run.cores = (cpuTime(process) - cpuBefore) / wall;
    run.framesPerSecond = count.perSecond();
  }
  return run;
}

// One row of a pacing table: the size, the rasterizer threads ("" for
// llvmpipe's default), the medians of the CPU per second of the program
// and the minimal one and of the program's frame rate.
inline void printPacedRow(int width, int height, const std::string &threads,
                          double program, double minimal, double rate) {
  std::printf("| %dx%d | %s | %.1f%% | %.1f%% | %.3f | %.1f |\n", width, height,
              threads.empty() ? "default" : threads.c_str(), 100 * program,
              100 * minimal, program / minimal, rate);
}
