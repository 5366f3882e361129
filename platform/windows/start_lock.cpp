// SPDX-License-Identifier: MIT
// The start lock as a named mutex of the user's session ("Local\"), which
// every start of the program in that session opens: the system hands it
// to a waiting start when its holder releases it or ends, killed or not
// (an abandoned mutex is the waiter's, as a released one is).
#include <windows.h>

#include "platform/backend.h"

namespace {

HANDLE lock = nullptr;
bool held = false;

}  // namespace

void takeStartLock() {
  lock = CreateMutexW(nullptr, FALSE, L"Local\\lighting-start");
  if (lock == nullptr) return;  // no lock: the lookup alone decides
  const DWORD waited = WaitForSingleObject(
      lock, DWORD(std::chrono::milliseconds(kStartLockPatience).count()));
  held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

void releaseStartLock() {
  if (!held) return;
  ReleaseMutex(lock);
  held = false;
}
