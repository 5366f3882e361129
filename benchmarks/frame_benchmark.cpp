// SPDX-License-Identifier: MIT
// The cost of one frame in a genuine OpenGL ES-CM 1.1 context (EGL
// pbuffer; a desktop one where Mesa has no ES 1), each finished with glFinish:
// the program's display against a replay of its very GL calls with every
// argument precomputed (the floor), and a frame that only clears, for scale.
// Prints program/floor and the heap allocations per frame. The toolkit calls
// display and idle make go to the tests' counting stand-ins: there is no window
// to swap.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "application.h"
#include "counting_allocator.h"
#include "egl_context.h"
#include "replay.h"

namespace {

// The angles repeat every kCycle frames, the same for program and floor.
constexpr int kCycle = 4096;

struct Angles {
  GLfloat x, y;
};

const std::vector<Angles> &precomputedAngles() {
  static const std::vector<Angles> angles = [] {
    std::vector<Angles> table(kCycle);
    GLfloat x = 0, y = 0;
    for (Angles &a : table) {
      x += 2.0f;
      y += 3.0f;
      a = {x, y};
    }
    return table;
  }();
  return angles;
}

bool contextReady(benchmark::State &state, const EglContext &context) {
  if (context.error().empty()) return true;
  state.SkipWithError(context.error().c_str());
  return false;
}

void countAllocations(benchmark::State &state, std::uint64_t before) {
  state.counters["allocs/frame"] = benchmark::Counter(
      double(heapAllocations() - before), benchmark::Counter::kAvgIterations);
}

// The benchmark loops, with or without a context to draw in (and so with
// or without glFinish).
void programFrames(benchmark::State &state, bool drawing) {
  app::rotX = app::rotY = 0;
  int frame = 0;
  const std::uint64_t before = heapAllocations();
  for (auto _ : state) {
    if (frame++ == kCycle) {
      frame = 1;
      app::rotX = app::rotY = 0;
    }
    app::idle();
    app::display();
    if (drawing) glFinish();
  }
  countAllocations(state, before);
}

void floorFrames(benchmark::State &state, bool drawing) {
  const std::vector<Angles> &angles = precomputedAngles();
  size_t frame = 0;
  const std::uint64_t before = heapAllocations();
  for (auto _ : state) {
    const Angles a = angles[frame];
    frame = (frame + 1) % angles.size();
    replay::frame(a.x, a.y);
    if (drawing) glFinish();
  }
  countAllocations(state, before);
}

void ProgramFrame(benchmark::State &state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  EglContext context(width, height, preferredContextKind());
  if (!contextReady(state, context)) return;
  app::initScene();
  app::reshape(width, height);
  programFrames(state, true);
}

void FloorFrame(benchmark::State &state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  EglContext context(width, height, preferredContextKind());
  if (!contextReady(state, context)) return;
  replay::initScene();
  replay::reshape(width, height);
  floorFrames(state, true);
}

void ClearOnlyFrame(benchmark::State &state) {
  EglContext context(int(state.range(0)), int(state.range(1)),
                     preferredContextKind());
  if (!contextReady(state, context)) return;
  const std::uint64_t before = heapAllocations();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFlush();
    glFinish();
  }
  countAllocations(state, before);
}

// The program's own work alone: with no context current, every GL call is
// the dispatch layer's no-op, so what is left is the program's code (and
// its heap use) against the floor's.
void ProgramWorkWithoutContext(benchmark::State &state) {
  programFrames(state, false);
}

void FloorWorkWithoutContext(benchmark::State &state) {
  floorFrames(state, false);
}

BENCHMARK(ProgramWorkWithoutContext)->Unit(benchmark::kNanosecond);
BENCHMARK(FloorWorkWithoutContext)->Unit(benchmark::kNanosecond);

void sizes(benchmark::internal::Benchmark *b) {
  b->Args({240, 320})->Args({640, 480})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(ProgramFrame)->Apply(sizes);
BENCHMARK(FloorFrame)->Apply(sizes);
BENCHMARK(ClearOnlyFrame)->Apply(sizes);

// Google Benchmark 1.8 replaced Run::error_occurred with Run::skipped.
template <typename Run>
bool failed(const Run &run) {
  if constexpr (requires { run.skipped; })
    return run.skipped != decltype(run.skipped){};
  else
    return run.error_occurred;
}

// Keeps the median (or the only run) of each benchmark for the summary.
class Summary : public benchmark::ConsoleReporter {
 public:
  Summary() : ConsoleReporter(OO_Tabular) {}

  struct Figure {
    double microseconds = 0, allocations = 0;
  };
  std::map<std::string, Figure> figures;  // by "Name/width/height"

  void ReportRuns(const std::vector<Run> &runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run &run : runs) {
      const bool median =
          run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (failed(run) || (!median && run.repetitions > 1)) continue;
      const auto allocs = run.counters.find("allocs/frame");
      figures[run.run_name.str()] = {
          run.GetAdjustedRealTime(),
          allocs == run.counters.end() ? 0 : double(allocs->second)};
    }
  }
};

}  // namespace

int main(int argc, char **argv) {
  // llvmpipe rasterizes on the calling thread, unless told otherwise: the
  // hand-offs to its worker threads vary by more than the program's share.
  setenv("LP_NUM_THREADS", "0", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Summary summary;
  benchmark::RunSpecifiedBenchmarks(&summary);

  std::printf(
      "\n| frame (median) | program us | floor us | clear us | "
      "program/floor | heap allocations per frame: program, floor |\n");
  for (const char *size : {"240/320", "640/480"}) {
    const auto program = summary.figures["ProgramFrame/" + std::string(size)];
    const auto floor = summary.figures["FloorFrame/" + std::string(size)];
    const auto clear = summary.figures["ClearOnlyFrame/" + std::string(size)];
    if (floor.microseconds == 0) continue;
    std::printf("| %s | %.1f | %.1f | %.1f | %.3f | %.2f, %.2f |\n", size,
                program.microseconds, floor.microseconds, clear.microseconds,
                program.microseconds / floor.microseconds, program.allocations,
                floor.allocations);
  }
  const auto work = summary.figures["ProgramWorkWithoutContext"];
  const auto floorWork = summary.figures["FloorWorkWithoutContext"];
  std::printf(
      "| program's own work (no GL) | %.3f | %.3f | | +%.0f ns | "
      "%.2f, %.2f |\n",
      work.microseconds / 1000, floorWork.microseconds / 1000,
      work.microseconds - floorWork.microseconds, work.allocations,
      floorWork.allocations);
  return 0;
}
