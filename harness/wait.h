// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

// Polls until done() holds or the timeout passes; returns the last answer.
template <typename Predicate>
bool waitUntil(Predicate done, std::chrono::milliseconds timeout = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}
