// SPDX-License-Identifier: MIT
#include "frame_pacing.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

FramePacer::Clock::duration FramePacer::periodOf(double hertz) {
  // Negating the comparison also catches NaN; infinity would give a zero period.
  if (!(hertz > 0.0) || !std::isfinite(hertz)) hertz = 60.0;
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / hertz));
}

bool FramePacer::wanted() {
  const char *mode = std::getenv("vblank_mode");
  return mode == nullptr || std::strcmp(mode, "0") != 0;
}

std::optional<FramePacer::Clock::time_point> FramePacer::afterSwap(
    Clock::time_point now, Clock::duration period) {
  if (!deadline_ || now >= *deadline_) {
    deadline_ = now + period;
    return std::nullopt;
  }
  const Clock::time_point wake = *deadline_;
  // Steps from the old deadline, not from now, so small oversleeps do not add up: with a 16 ms
  // period, 100 is followed by 116 even after waking at 101.
  deadline_ = wake + period;
  return wake;
}
