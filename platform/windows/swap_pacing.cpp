// SPDX-License-Identifier: MIT
// Presents the toolkit's frames at most once per refresh of the display
// (platform/frame_pacing.h): freeglut presents with gdi32's SwapBuffers, which
// returns at once where the driver does not wait for the display itself.
// This stands in for SwapBuffers, swaps with gdi32's, then waits for the
// next refresh tick on a waitable timer (high-resolution where Windows has
// it; Sleep's granularity is the system timer's).
//
// The refresh is the current mode's of the monitor the window is on,
// asked once, after the first swap, so that the first frame is not held
// back.
#include <windows.h>

#include "platform/frame_pacing.h"
#include "user32_calls.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

// In hertz; 0 where Windows reports none (0 and 1 mean the hardware's
// default).
double displayRefresh(HWND window) {
  MONITORINFOEXW monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY),
                       &monitor))
    return 0;
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  if (!EnumDisplaySettingsW(monitor.szDevice, ENUM_CURRENT_SETTINGS, &mode) ||
      mode.dmDisplayFrequency <= 1)
    return 0;
  return mode.dmDisplayFrequency;
}

HANDLE makeTimer() {
  HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr,
                                        CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                        TIMER_ALL_ACCESS);
  return timer != nullptr ? timer
                          : CreateWaitableTimerW(nullptr, TRUE, nullptr);
}

void waitUntil(FramePacer::Clock::time_point wake) {
  static const HANDLE timer = makeTimer();
  const auto left = wake - FramePacer::Clock::now();
  // In 100 ns units, negative for a time from now.
  LARGE_INTEGER due;
  due.QuadPart =
      -std::chrono::duration_cast<
           std::chrono::duration<LONGLONG, std::ratio<1, 10000000>>>(left)
           .count();
  if (due.QuadPart >= 0) return;
  if (timer != nullptr &&
      SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
    WaitForSingleObject(timer, INFINITE);
  else
    Sleep(DWORD(
        std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
}

BOOL WINAPI swapBuffers(HDC dc) {
  static const auto real = gdi32Call<decltype(&SwapBuffers)>("SwapBuffers");
  const BOOL swapped = real(dc);
  static const bool paced = FramePacer::wanted();
  // freeglut's menus (tool windows) are painted only on input, and at once.
  const HWND window = WindowFromDC(dc);
  if (!paced || (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
    return swapped;
  static FramePacer pacer;
  static const FramePacer::Clock::duration period =
      FramePacer::periodOf(displayRefresh(window));
  if (const auto wake = pacer.afterSwap(FramePacer::Clock::now(), period))
    waitUntil(*wake);
  return swapped;
}

}  // namespace

extern "C" {
decltype(&SwapBuffers) __imp_SwapBuffers = swapBuffers;
}
