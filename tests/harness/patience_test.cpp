// SPDX-License-Identifier: MIT
// LIGHTING_TEST_PATIENCE, read by one rule on each side that reads it:
// the harness (patienceFrom), the build's configuration, which scales
// CTest's timeouts (cmake/patience.cmake, run alone) and the web harness
// (harness/web/patience.py, run alone). A setting one side refused and
// another took would stop every test, or configure timeouts that the
// harness's deadlines outlast.
#include "patience.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "process.h"

namespace {

struct Setting {
  const char *name;
  const char *value;
  double patience;  // 0: refused
  friend void PrintTo(const Setting &s, std::ostream *out) {
    *out << '"' << s.value << '"';
  }
};

class PatienceTest : public ::testing::TestWithParam<Setting> {
 protected:
  static Finished runWith(const std::vector<std::string> &command) {
    std::vector<std::string> argv = {
        "env", std::string("LIGHTING_TEST_PATIENCE=") + GetParam().value};
    argv.insert(argv.end(), command.begin(), command.end());
    return runToEnd(argv);
  }
  // Its words, wherever a line of them is broken (CMake breaks its own).
  static std::string joined(const std::string &text) {
    std::string words;
    for (const char c : text)
      if (!std::isspace(static_cast<unsigned char>(c)))
        words += c;
      else if (!words.empty() && words.back() != ' ')
        words += ' ';
    return words;
  }
  static std::string refusal() {
    return std::string("LIGHTING_TEST_PATIENCE=") + GetParam().value +
           ": not a decimal number above 0 and below 1000";
  }
};

TEST_P(PatienceTest, IsReadAlikeByTheHarnessTheBuildAndTheWebHarness) {
  const Setting &setting = GetParam();
  const std::optional<double> harness = patienceFrom(setting.value);
  const Finished build = runWith({CMAKE_COMMAND, "-P", PATIENCE_CMAKE});
  const Finished web = runWith({PYTHON, PATIENCE_PY});
  if (setting.patience == 0) {
    EXPECT_FALSE(harness) << *harness;
    EXPECT_NE(build.status, 0) << build.errors;
    EXPECT_NE(joined(build.errors).find(refusal()), std::string::npos)
        << build.errors;
    EXPECT_NE(web.status, 0) << web.output;
    EXPECT_NE(web.errors.find(refusal()), std::string::npos) << web.errors;
    return;
  }
  EXPECT_EQ(harness, setting.patience);
  // The build's in hundredths, rounded up.
  EXPECT_EQ(build.status, 0) << build.errors;
  EXPECT_EQ(
      build.errors,
      std::to_string(long(std::ceil(setting.patience * 100 - 1e-9))) + "\n");
  EXPECT_EQ(web.status, 0) << web.errors;
  EXPECT_DOUBLE_EQ(std::strtod(web.output.c_str(), nullptr), setting.patience)
      << web.output;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PatienceTest,
    ::testing::Values(
        Setting{"Unset", "", 3}, Setting{"Whole", "10", 10},
        Setting{"Decimal", "2.5", 2.5}, Setting{"Least", "0.001", 0.001},
        Setting{"Most", "999.99", 999.99}, Setting{"LeadingZeros", "007", 7},
        Setting{"Zero", "0", 0}, Setting{"ZeroDecimals", "0.00", 0},
        Setting{"Thousand", "1000", 0}, Setting{"Over", "1500", 0},
        Setting{"Exponent", "1e1", 0}, Setting{"Hexadecimal", "0x10", 0},
        Setting{"Infinite", "inf", 0}, Setting{"Negative", "-1", 0},
        Setting{"Underscored", "1_0", 0}, Setting{"Spaced", " 3", 0},
        Setting{"NoUnits", ".5", 0}, Setting{"NoDecimals", "5.", 0},
        Setting{"Comma", "2,5", 0}, Setting{"Words", "patient", 0}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
