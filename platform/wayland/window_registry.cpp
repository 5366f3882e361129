// SPDX-License-Identifier: MIT
#include "window_registry.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "registry.h"

namespace {

using namespace std::chrono_literals;

// How long a request may take to arrive whole once its start has
// connected: the loop that reads it waits no longer for a stuck one.
constexpr auto kRequestPatience = 1s;
// An activation token is a short string; more is no request of ours.
constexpr size_t kLongestToken = 4096;

struct Registered {
  std::string folder;
  RegistryEntry entry;
};

std::vector<Registered> &registered() {
  static std::vector<Registered> windows;
  return windows;
}

pid_t owner = 0;  // the process that registered them (not a forked child)

// A process that ends by exit() takes its entries with it; one that is
// killed leaves them for the next start to clean up.
void removeOwnEntries() {
  if (getpid() != owner) return;
  for (const Registered &window : registered())
    removeEntry(window.folder, window.entry);
}

// Printable ASCII: what xdg-activation tokens and startup ids are made of.
bool plainToken(const std::string &token) {
  for (const unsigned char c : token)
    if (c < 0x21 || c > 0x7E) return false;
  return true;
}

}  // namespace

int registerToolkitWindow(const char *windowClass, const char *title) {
  const std::optional<std::string> compositor = compositorSocket();
  if (!compositor || windowClass == nullptr ||
      std::strchr(windowClass, '\n') != nullptr)
    return -1;
  const std::optional<std::string> folder = registryFolder(*compositor, true);
  if (!folder) return -1;
  static unsigned serial = 0;
  RegistryEntry entry;
  entry.process = getpid();
  entry.serial = ++serial;
  entry.started = startTimeOf(entry.process);
  entry.active = activityNow();
  entry.compositor = *compositor;
  entry.windowClass = windowClass;
  entry.title = title ? title : "";
  const std::string path = socketPath(*folder, entry);
  if (path.empty()) return -1;
  const int listening =
      socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listening < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // What is there is a dead process's of this id (its entry said so, or
  // it would not be removed) or nothing.
  unlink(path.c_str());
  if (bind(listening, reinterpret_cast<const sockaddr *>(&address),
           sizeof address) != 0 ||
      listen(listening, 8) != 0 || !writeEntry(*folder, entry)) {
    close(listening);
    removeEntry(*folder, entry);
    return -1;
  }
  if (owner != getpid()) {
    owner = getpid();
    registered().clear();  // a forked child's own windows only
    std::atexit(removeOwnEntries);
  }
  registered().push_back({*folder, entry});
  return listening;
}

void noteToolkitWindowActive() {
  if (registered().empty() || owner != getpid()) return;
  Registered &window = registered().back();
  window.entry.active = activityNow();
  writeEntry(window.folder, window.entry);
}

std::optional<ForegroundRequest> acceptForegroundRequest(int listening) {
  const int connection = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
  if (connection < 0) return std::nullopt;
  // The folder is the user's alone; the peer is checked all the same.
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
      peer.uid != geteuid()) {
    close(connection);
    return std::nullopt;
  }
  // The token, up to the end the later start marks by shutting its side.
  std::string token;
  const auto giveUp = std::chrono::steady_clock::now() + kRequestPatience;
  bool whole = false;
  while (!whole && token.size() <= kLongestToken) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        giveUp - std::chrono::steady_clock::now());
    pollfd readable{connection, POLLIN, 0};
    if (left.count() <= 0 || poll(&readable, 1, int(left.count())) <= 0) break;
    char bytes[512];
    const ssize_t got = recv(connection, bytes, sizeof bytes, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (got <= 0) {
      whole = got == 0;
      break;
    }
    token.append(bytes, size_t(got));
  }
  if (!whole || token.size() > kLongestToken || !plainToken(token))
    token.clear();  // still a request to come forward, without a token
  return ForegroundRequest{connection, token};
}

void finishForegroundRequest(ForegroundRequest &request) {
  if (request.connection < 0) return;
  const char done = '\n';
  send(request.connection, &done, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
  close(request.connection);
  request.connection = -1;
}
