// SPDX-License-Identifier: MIT
// The pace of the buffer swaps, for the backends whose driver may present
// as fast as it can: at most one frame per refresh of the display, as the
// device's toolkit presented through EGL with its default swap interval
// of 1. Each backend waits after its swap until the time given here.
//
// A tick-based wait: each frame's deadline is the one before plus the
// period, or one period from now for the first frame and after a frame
// that came late. Where the driver already waits for the display's
// refresh, the swap returns at about the deadline and nothing is added;
// a late frame is not made up for by a burst of frames after it.
#pragma once

#include <chrono>
#include <optional>

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // The period of a refresh rate in hertz; where the display reports none
  // (0, negative or not a number), that of 60 Hz.
  static Clock::duration periodOf(double hertz);

  // Whether the swaps are to be paced at all: not where Mesa's own switch
  // for the driver's wait asks for none (vblank_mode=0).
  static bool wanted();

  // For a swap that has just returned at `now`: the time to wait until
  // before returning to the program, or nothing (the first frame, a late
  // one).
  std::optional<Clock::time_point> afterSwap(Clock::time_point now,
                                             Clock::duration period);

 private:
  std::optional<Clock::time_point> deadline_;
};
