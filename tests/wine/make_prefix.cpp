// SPDX-License-Identifier: MIT
// Makes the Wine prefix the Windows program's tests copy: make_prefix PATH.
#include <iostream>

#include "wine.h"

int main(int argc, char *argv[]) {
  if (argc != 2) {
    std::cerr << "usage: make_prefix PATH\n";
    return 2;
  }
  if (wineLoader().empty() || wineServer().empty()) {
    std::cerr << "make_prefix: Wine is not installed\n";
    return 1;
  }
  if (!makeTemplatePrefix(argv[1])) {
    std::cerr << "make_prefix: wineboot did not make " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
