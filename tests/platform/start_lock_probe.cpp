// SPDX-License-Identifier: MIT
// A program of the layer's process entry, which takes the start lock
// before WinMain runs: it says it has entered, and whether the holder
// before it had let go by then (its marker file is there). A holder
// (LIGHTING_PROBE_HOLD) keeps the lock until its release file appears,
// then makes its marker and lets go.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/backend.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  namespace fs = std::filesystem;
  const char *marker = std::getenv("LIGHTING_PROBE_MARKER");
  if (marker == nullptr) return 2;
  std::printf("entered, holder gone: %s\n", fs::exists(marker) ? "yes" : "no");
  std::fflush(stdout);
  const char *release = std::getenv("LIGHTING_PROBE_HOLD");
  if (release == nullptr) return 0;
  const auto giveUp =
      std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!fs::exists(release) && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::ofstream(marker) << "gone\n";
  releaseStartLock();
  return 0;
}
