// SPDX-License-Identifier: MIT
// FindWindowW's cases, answered alike by the layer (windows on an X server
// of the test's own) and by Windows' own (windows of the test's process):
// the platform tests run them on Linux, and tests/windows/ under Wine.
#pragma once

#include <string>
#include <vector>

#include "platform/window_class.h"

struct CaseWindow {
  std::string title, className;
  bool shown = true;
};

struct Lookup {
  const char *name;
  friend void PrintTo(const Lookup &c, std::ostream *out) { *out << c.name; }
  std::vector<CaseWindow> windows;  // each made on top of those before
  const char16_t *className;        // null: any class
  const char16_t *title;            // null: any title
  int found;                        // the window found, -1 for none
};

inline const std::vector<Lookup> &lookups() {
  static const std::string t = "15 - Lighting";
  static const std::string c = kToolkitWindowClass;
  static const std::vector<Lookup> cases = {
      {"Lighting",
       {{"before", "Other"}, {t, c}, {"after", "Other"}},
       kToolkitWindowClassW,
       nullptr,
       1},
      {"Untitled", {{"", c}}, kToolkitWindowClassW, nullptr, 0},
      {"AnotherProgramsTitle",
       {{"teapot", c}},
       kToolkitWindowClassW,
       nullptr,
       0},
      {"Hidden", {{t, c, false}}, kToolkitWindowClassW, nullptr, 0},
      {"OtherClass", {{t, "GLUT"}}, kToolkitWindowClassW, nullptr, -1},
      {"ClassWithASpaceMore",
       {{t, "GLUT|ES "}},
       kToolkitWindowClassW,
       nullptr,
       -1},
      {"NoWindows", {}, kToolkitWindowClassW, nullptr, -1},
      {"ClassInAnyCase", {{t, "glut|es"}}, kToolkitWindowClassW, nullptr, 0},
      {"LookedUpInAnyCase", {{t, c}}, u"Glut|Es", nullptr, 0},
      {"TheTopOneOfTwo",
       {{"first", c}, {"second", c}},
       kToolkitWindowClassW,
       nullptr,
       1},
      {"TheTopOneOfTwoShown",
       {{"first", c}, {"second", c, false}},
       kToolkitWindowClassW,
       nullptr,
       1},
      {"TitleMatches", {{t, c}}, kToolkitWindowClassW, u"15 - Lighting", 0},
      {"TitleWithASpaceMore",
       {{t, c}},
       kToolkitWindowClassW,
       u"15 - Lighting ",
       -1},
      {"TitleOfTheLowerOne",
       {{t, c}, {"other", c}},
       kToolkitWindowClassW,
       u"15 - Lighting",
       0},
      {"AnyClassByTitle",
       {{"before", "Other"}, {t, c}, {"after", "Other"}},
       nullptr,
       u"15 - Lighting",
       1},
      {"AnyClassNoSuchTitle", {{"before", "Other"}}, nullptr, u"teapot", -1},
  };
  return cases;
}
