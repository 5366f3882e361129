// SPDX-License-Identifier: MIT
#include "registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/linux/start_lock_file.h"  // startLockFolder

namespace {

// Keeps a record on disk of each window, shared by the user's processes without locks or a server.
// compositorSocket() settles which compositor is meant, registryFolder() turns that path into a
// checked private folder, and writeEntry() puts one small text file there per window. Reading goes
// the other way: liveEntries() takes process and serial from each file name, readEntry() loads the
// file through ownFile() and parse() and compares it with what was asked for, and isRunning()
// decides whether it is listed or deleted. format() and parse() must change together, as must the
// file names and the code that takes them apart.
constexpr char kMagic[] = "lighting-window 1";
// Larger files are no entries of ours: a title is a line of text.
constexpr off_t kLargestEntry = 64 * 1024;

// FNV-1a: a short, fixed-length folder name for a path of any length,
// which keeps the sockets' paths within sun_path. The entries name the
// socket in full, and only entries that name the right one are read.
std::string hashOf(const std::string &text) {
  unsigned long long hash = 14695981039346656037ull;
  // Unsigned, or a byte above 127 would be sign-extended where char is signed and the same path
  // would hash differently.
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  // Sixteen digits and the terminator; the zero padding keeps the length the same for small
  // hashes.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", hash);
  return hex;
}

// Window 3 of process 812 is "812-3"; the entry file and the socket share this stem.
std::string baseName(const RegistryEntry &entry) {
  return std::to_string(entry.process) + "-" + std::to_string(entry.serial);
}

// A decimal number, all of the text, that fits the type.
template <typename Number>
std::optional<Number> number(const std::string &text) {
  // Nineteen digits stay below 2^64, so stoull cannot throw for overflow; twenty might not.
  if (text.empty() || text.size() > 19) return std::nullopt;
  // This also refuses a sign: stoull would take "-1" and wrap it to a huge value.
  for (const char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  const unsigned long long value = std::stoull(text);
  // For a 32-bit pid_t, 2147483648 ends here instead of becoming negative in the cast.
  if (value >
      static_cast<unsigned long long>(std::numeric_limits<Number>::max()))
    return std::nullopt;
  return static_cast<Number>(value);
}

// The file's bytes, if it is a regular file of the user's, not reached
// through a symbolic link, and small.
std::optional<std::string> ownFile(const std::string &path) {
  // O_NONBLOCK keeps a FIFO of that name from hanging the open, and O_NOCTTY keeps a terminal from
  // becoming the controlling one.
  const int file = open(
      path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (file < 0) return std::nullopt;
  struct stat status {};
  std::optional<std::string> bytes;
  // Checked on the open descriptor, not the path, so the file judged is the file read even if the
  // name is replaced meanwhile.
  if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
      status.st_uid == geteuid() && status.st_size <= kLargestEntry) {
    std::string read(static_cast<size_t>(status.st_size), '\0');
    const ssize_t got = ::read(file, read.data(), read.size());
    // A short read, as when the file shrank after fstat, gives nothing rather than half an entry.
    // An empty file passes here and fails on parse()'s first line.
    if (got == status.st_size) bytes = std::move(read);
  }
  close(file);
  return bytes;
}

// The lines "name value" in order, then "title " and the rest.
std::optional<RegistryEntry> parse(const std::string &text) {
  std::istringstream in(text);
  std::string magic, compositor, process, active, windowClass;
  if (!std::getline(in, magic) || magic != kMagic ||
      !std::getline(in, compositor) || !compositor.starts_with("compositor ") ||
      !std::getline(in, process) || !process.starts_with("process ") ||
      !std::getline(in, active) || !active.starts_with("active ") ||
      !std::getline(in, windowClass) || !windowClass.starts_with("class "))
    return std::nullopt;
  const size_t titleAt = static_cast<size_t>(in.tellg());
  if (text.compare(titleAt, 6, "title ") != 0) return std::nullopt;
  RegistryEntry entry;
  entry.compositor = compositor.substr(11);
  entry.windowClass = windowClass.substr(6);
  // The title comes last and takes all that remains, so a line break in it survives; the other
  // fields end at theirs.
  entry.title = text.substr(titleAt + 6);
  std::istringstream ids(process.substr(8));
  std::string pid, serial, started, rest;
  // Exactly three words: "process 812 3 90500" is process 812, window 3, start 90500, and a fourth
  // word refuses the entry.
  if (!(ids >> pid >> serial >> started) || (ids >> rest)) return std::nullopt;
  const auto p = number<pid_t>(pid);
  const auto s = number<unsigned>(serial);
  const auto t = number<unsigned long long>(started);
  const auto a = number<unsigned long long>(active.substr(7));
  // A process id must be positive, because kill() in isRunning() takes zero and negative ids to
  // mean groups of processes.
  if (!p || *p <= 0 || !s || !t || !a) return std::nullopt;
  entry.process = *p;
  entry.serial = *s;
  entry.started = *t;
  entry.active = *a;
  return entry;
}

// The exact inverse of parse(), with the lines in the order it expects. No line break follows the
// title, since parse() would read it as part of the title.
std::string format(const RegistryEntry &entry) {
  return std::string(kMagic) + "\ncompositor " + entry.compositor +
         "\nprocess " + std::to_string(entry.process) + " " +
         std::to_string(entry.serial) + " " + std::to_string(entry.started) +
         "\nactive " + std::to_string(entry.active) + "\nclass " +
         entry.windowClass + "\ntitle " + entry.title;
}

}  // namespace

std::optional<std::string> compositorSocket() {
  const char *name = std::getenv("WAYLAND_DISPLAY");
  if (name == nullptr || name[0] == '\0') return std::nullopt;
  std::string path = name;
  // "wayland-1" with a runtime folder of /run/user/1000 becomes /run/user/1000/wayland-1.
  if (path[0] != '/') {
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/') return std::nullopt;
    path = std::string(runtime) + "/" + path;
  }
  // One key however the path is spelt (a link, "//", "/./").
  if (char *real = realpath(path.c_str(), nullptr)) {
    path = real;
    std::free(real);
  }
  // Where realpath fails, as when the socket does not exist, the path stays as it was spelt.
  return path;
}

std::optional<std::string> registryFolder(const std::string &compositor,
                                          bool make) {
  const std::optional<std::string> runtime =
      startLockFolder(std::getenv("XDG_RUNTIME_DIR"));
  if (!runtime) return std::nullopt;
  const std::string folder =
      *runtime + "/lighting-windows-" + hashOf(compositor);
  // EEXIST is no failure: another process may have made the folder first, and the checks below
  // apply either way.
  if (make && mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return std::nullopt;
  struct stat status {};
  // lstat, so a symbolic link to a folder does not pass for one. The mask catches any permission
  // for group or others: 0750 leaves 050 and is refused.
  if (lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
      status.st_uid != geteuid() || (status.st_mode & 077) != 0)
    return std::nullopt;
  return folder;
}

std::string entryPath(const std::string &folder, const RegistryEntry &entry) {
  return folder + "/" + baseName(entry) + ".window";
}

std::string socketPath(const std::string &folder, const RegistryEntry &entry) {
  std::string path = folder + "/" + baseName(entry) + ".socket";
  // Strictly less, to leave room for the terminating null that connectTo() copies along.
  return path.size() < sizeof(sockaddr_un::sun_path) ? path : "";
}

bool writeEntry(const std::string &folder, const RegistryEntry &entry) {
  const std::string path = entryPath(folder, entry);
  const std::string part = path + ".part";
  // Clears what a writer that ended midway left behind; O_EXCL would otherwise fail on it each
  // time. Names ending in ".part" are passed over by liveEntries().
  unlink(part.c_str());
  const int file = open(
      part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (file < 0) return false;
  const std::string text = format(entry);
  const bool written =
      write(file, text.data(), text.size()) == ssize_t(text.size());
  close(file);
  // rename replaces the old entry in one step within the folder, and only after all the text was
  // written. On failure the old entry stays as it was.
  if (!written || rename(part.c_str(), path.c_str()) != 0) {
    unlink(part.c_str());
    return false;
  }
  return true;
}

void removeEntry(const std::string &folder, const RegistryEntry &entry) {
  // Results are ignored: another process may have removed the same files already.
  unlink(entryPath(folder, entry).c_str());
  if (const std::string socket = socketPath(folder, entry); !socket.empty())
    unlink(socket.c_str());
}

std::optional<RegistryEntry> readEntry(const std::string &folder, pid_t process,
                                       unsigned serial,
                                       const std::string &compositor) {
  RegistryEntry named;
  named.process = process;
  named.serial = serial;
  const std::optional<std::string> text = ownFile(entryPath(folder, named));
  if (!text) return std::nullopt;
  std::optional<RegistryEntry> entry = parse(*text);
  // The contents must agree with the file's name, so a copied or renamed entry is ignored.
  // Comparing the compositor's full path also tells apart two whose hashes are equal.
  if (!entry || entry->process != process || entry->serial != serial ||
      entry->compositor != compositor)
    return std::nullopt;
  return entry;
}

unsigned long long startTimeOf(pid_t process) {
  std::ifstream in("/proc/" + std::to_string(process) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)),
                   std::istreambuf_iterator<char>());
  // The command name, in parentheses, may hold anything: the fields
  // after its last ')' are the third (the state) onwards; the start is
  // the 22nd.
  const size_t end = stat.rfind(')');
  // Also the way out when the process has no stat file: the text is then empty.
  if (end == std::string::npos) return 0;
  std::istringstream fields(stat.substr(end + 1));
  std::string field;
  // Field 3 is the first after the parenthesis, so after twenty reads `field` holds the 22nd.
  for (int i = 3; i <= 22; ++i)
    if (!(fields >> field)) return 0;
  return number<unsigned long long>(field).value_or(0);
}

bool isRunning(const RegistryEntry &entry) {
  // Signal 0 sends nothing and only tests the id. Other errors, such as EPERM, mean that the
  // process exists.
  if (kill(entry.process, 0) != 0 && errno == ESRCH) return false;
  // Where /proc tells, the process must be the one that wrote the entry.
  const unsigned long long started = startTimeOf(entry.process);
  // An unknown start on either side counts as running, so an entry is not deleted on a guess. With
  // 90500 in the entry and 120000 in /proc, the id has passed to another process.
  return started == 0 || entry.started == 0 || started == entry.started;
}

unsigned long long activityNow() {
  timespec now{};
  // The monotonic clock is common to the system's processes and does not jump when the time of day
  // is set, so values written by different processes can be compared.
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<unsigned long long>(now.tv_sec) * 1000000000ull +
         static_cast<unsigned long long>(now.tv_nsec);
}

std::vector<RegistryEntry> liveEntries(const std::string &folder,
                                       const std::string &compositor) {
  std::vector<RegistryEntry> live;
  DIR *listing = opendir(folder.c_str());
  if (listing == nullptr) return live;
  while (const dirent *item = readdir(listing)) {
    // "<process>-<serial>.window"; anything else is not an entry.
    const std::string name = item->d_name;
    const size_t dash = name.find('-');
    if (!name.ends_with(".window") || dash == std::string::npos) continue;
    const auto process = number<pid_t>(name.substr(0, dash));
    // In "812-3.window" the dash is at 3 and the length is 12, so 12 - 7 - 3 - 1 = 1 character,
    // "3", is taken. The suffix holds no dash, so the count cannot go below zero.
    const auto serial =
        number<unsigned>(name.substr(dash + 1, name.size() - 7 - dash - 1));
    if (!process || !serial) continue;
    const std::optional<RegistryEntry> entry =
        readEntry(folder, *process, *serial, compositor);
    // Files that cannot be read as entries are left in place; only well-formed ones of ended
    // processes are deleted.
    if (!entry) continue;
    if (isRunning(*entry))
      live.push_back(*entry);
    else
      removeEntry(folder, *entry);
  }
  closedir(listing);
  // Stable, so entries with equal times keep the order of the listing.
  std::stable_sort(live.begin(), live.end(),
                   [](const RegistryEntry &a, const RegistryEntry &b) {
                     return a.active > b.active;
                   });
  return live;
}
