// SPDX-License-Identifier: MIT
#include "registry_lookup.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_match.h"
#include "platform/x11/launch.h"
#include "registry.h"

namespace {

// The windows this process has found, a handle each: a handle is its
// place here, times two (the lowest bit asks for owned windows too).
struct Found {
  // Kept with the handle so that bringRegisteredWindowForward() can read the same entry again
  // without consulting the environment.
  std::string folder, compositor;
  pid_t process;
  unsigned serial;
};

// Windows are only ever appended, never removed or reordered, because a handle is a position in
// this list.
std::vector<Found> &found() {
  static std::vector<Found> windows;
  return windows;
}

HWND handleOf(const Found &window) {
  auto &all = found();
  auto it = std::find_if(all.begin(), all.end(), [&](const Found &known) {
    return known.folder == window.folder && known.process == window.process &&
           known.serial == window.serial;
  });
  // A window found before keeps its earlier handle. The iterator is taken from insert(), since
  // growing the vector invalidates the old ones.
  if (it == all.end()) it = all.insert(all.end(), window);
  // The first window gets 2, the second 4; counting from one keeps the null handle free for "not
  // found".
  return reinterpret_cast<HWND>(uintptr_t(it - all.begin() + 1) * 2);
}

std::optional<Found> windowOf(HWND handle) {
  // The division drops the lowest bit, so 4 and 5 both mean the second window, while 0 and 1 give
  // place 0 and are refused.
  const uintptr_t place = reinterpret_cast<uintptr_t>(handle) / 2;
  if (place == 0 || place > found().size()) return std::nullopt;
  return found()[place - 1];
}

// The UTF-8 the registry holds; nothing (any) for a null pointer.
std::optional<std::string> orAny(LPCWSTR text) {
  if (text == nullptr) return std::nullopt;
  // With a length of -1 the size includes the terminating null, which the resize below cuts off
  // again. An empty text gives an empty string, which is not the same as nothing.
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  out.resize(std::strlen(out.c_str()));
  return out;
}

// The process entry takes DESKTOP_STARTUP_ID out of the environment
// (launch.h): it is the launch's id by then.
std::string activationToken() {
  // A variable that is set but empty counts as unset, and the next one is tried.
  for (const char *name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"})
    if (const char *token = std::getenv(name); token && token[0] != '\0')
      return token;
  return launchId();
}

// A stream socket connected to the path, within the patience (a backlog
// that is full waits, up to it); -1 if none.
int connectTo(const std::string &path, std::chrono::milliseconds patience) {
  const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connection < 0) return -1;
  timeval limit{};
  limit.tv_sec = patience.count() / 1000;
  // The remainder in microseconds: 1500 ms is 1 s and 500000 µs.
  limit.tv_usec = (patience.count() % 1000) * 1000;
  setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path and its null must fit sun_path; socketPath() returns none that is too long.
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  if (connect(connection, reinterpret_cast<const sockaddr *>(&address),
              sizeof address) != 0) {
    close(connection);
    return -1;
  }
  return connection;
}

}  // namespace

HWND findRegisteredWindow(LPCWSTR className, LPCWSTR windowName) {
  const std::optional<std::string> windowClass = orAny(className),
                                   title = orAny(windowName);
  const std::optional<std::string> compositor = compositorSocket();
  if (!compositor) return nullptr;
  // A lookup does not make the folder: where there is none, no window is registered.
  const std::optional<std::string> folder = registryFolder(*compositor, false);
  if (!folder) return nullptr;
  // The list comes most recently active first, so the first match is the one wanted. Listing also
  // deletes the entries of ended processes.
  for (const RegistryEntry &entry : liveEntries(*folder, *compositor))
    if (classMatches(windowClass, entry.windowClass) &&
        titleMatches(title, entry.title))
      return handleOf({*folder, *compositor, entry.process, entry.serial});
  return nullptr;
}

BOOL bringRegisteredWindowForward(HWND handle) {
  const std::optional<Found> window = windowOf(handle);
  if (!window) return FALSE;
  // The handle may be old, so the entry is read afresh: its window may have closed or its process
  // ended since it was found.
  const std::optional<RegistryEntry> entry = readEntry(
      window->folder, window->process, window->serial, window->compositor);
  if (!entry || !isRunning(*entry)) return FALSE;
  // Set before connecting, so that time spent there comes off the wait for the answer: 1 s of
  // connecting leaves 2 of the 3.
  const auto giveUp = std::chrono::steady_clock::now() +
                      std::chrono::milliseconds(kForegroundAnswerPatience);
  const int connection =
      connectTo(socketPath(window->folder, *entry), kForegroundAnswerPatience);
  if (connection < 0) return FALSE;
  // The socket must be the window's process's, and the user's.
  ucred peer{};
  socklen_t size = sizeof peer;
  const std::string token = activationToken();
  bool answered = false;
  // The order matters: the token is sent only after the peer's credentials match. An empty token
  // sends zero bytes and still passes. Shutting down the writing side marks the token's end for
  // the reader, while the answer can still come back.
  if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
      peer.uid == geteuid() && peer.pid == entry->process &&
      send(connection, token.data(), token.size(), MSG_NOSIGNAL) ==
          ssize_t(token.size()) &&
      shutdown(connection, SHUT_WR) == 0) {
    for (;;) {
      // Worked out anew on each turn, so a poll interrupted by a signal resumes with what is left
      // rather than the full time.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          giveUp - std::chrono::steady_clock::now());
      pollfd readable{connection, POLLIN, 0};
      if (left.count() <= 0) break;
      const int ready = poll(&readable, 1, int(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
      char answer = 0;
      // One byte of any value is the answer; a connection closed without one makes recv return 0,
      // which counts as none.
      answered = recv(connection, &answer, 1, 0) == 1;
      break;
    }
  }
  close(connection);
  return answered ? TRUE : FALSE;
}
