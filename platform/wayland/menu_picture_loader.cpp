// SPDX-License-Identifier: MIT
// The menu's picture from the program's own module, loaded the first
// time the menu needs it: from beside the program (its build folder),
// else from the folder it is installed in (LIGHTING_MENU_MODULE, from the
// program's). Only those two places, by absolute path: never a search of
// the library path, which another could put a module of the same name on.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "menu_picture.h"
#include "toolkit.h"

namespace {

constexpr const char *kModule = "lighting-menu.so";

const MenuPicture &picture() {
  static const MenuPicture *const loaded = [] {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self);
    if (length <= 0 || length == sizeof self)
      toolkitFailure("the menu cannot be drawn: the program's path is unknown");
    std::string folder(self, static_cast<size_t>(length));
    folder.erase(folder.rfind('/') + 1);
    std::string why;
    for (const std::string &place :
         {folder, folder + LIGHTING_MENU_MODULE + "/"}) {
      void *module = dlopen((place + kModule).c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module == nullptr) {
        why = dlerror();
        continue;
      }
      if (void *table = dlsym(module, LIGHTING_MENU_PICTURE))
        return static_cast<const MenuPicture *>(table);
      why = dlerror();
    }
    toolkitFailure("the menu cannot be drawn: " + why);
  }();
  return *loaded;
}

}  // namespace

MenuSize menuSize(const std::vector<std::string> &labels) {
  return picture().size(labels);
}

int menuEntryAt(const std::vector<std::string> &labels, double x, double y) {
  return picture().entryAt(labels, x, y);
}

wl_buffer *drawMenu(wl_shm *shm, const std::vector<std::string> &labels,
                    int highlight, int width, int height) {
  return picture().draw(shm, labels, highlight, width, height);
}
