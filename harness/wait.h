// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <thread>

#include "patience.h"

using namespace std::chrono_literals;

// Polls until done() holds or the timeout (an idle machine's, times the
// patience) passes; returns the last answer.
template <typename Predicate>
bool waitUntil(Predicate done, std::chrono::milliseconds timeout = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + patient(timeout);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}
