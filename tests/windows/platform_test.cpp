// SPDX-License-Identifier: MIT
// The platform tests' tables (tests/shared/*_cases.h) against Windows'
// own calls, so that the layer and Windows cannot drift apart; and the one
// adaptation the Windows backend makes, to SetForegroundWindow's handle.
// Run under Wine by the Linux build's tests; where Wine departs from
// Windows' documentation, the documentation holds and the test says so.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "code_page_cases.h"  // its tests, of CP_UTF8
#include "module_path_cases.h"
#include "platform/windows/user32_calls.h"
#include "window_lookup_cases.h"

UINT codePageUnderTest() { return CP_UTF8; }

namespace {

const wchar_t *wide(const char16_t *text) {
  return reinterpret_cast<const wchar_t *>(text);
}
std::wstring wide(const std::string &ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

bool underWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") !=
         nullptr;
}

// GetModuleFileNameW.

std::wstring ownPath() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
  return path;
}

class WindowsModulePathTest : public ::testing::TestWithParam<Truncation> {};

TEST_P(WindowsModulePathTest, TruncatesWithinTheBuffer) {
  const std::wstring path = ownPath();
  const auto size = DWORD(int(path.size()) + GetParam().sizeAfterLength);
  std::vector<wchar_t> buffer(size + 4, wchar_t(0xBEEF));
  const DWORD count = GetModuleFileNameW(nullptr, buffer.data(), size);
  for (size_t i = size; i < buffer.size(); ++i)
    EXPECT_EQ(buffer[i], wchar_t(0xBEEF)) << "written past the buffer";
  if (size > path.size()) {
    EXPECT_EQ(count, path.size());
    EXPECT_EQ(std::wstring(buffer.data()), path);
    return;
  }
  EXPECT_EQ(count, size);
  if (underWine() && buffer[size - 1] != L'\0') {
    // Windows XP did the same; the entry copes with both (app/arguments.cpp).
    EXPECT_EQ(std::wstring(buffer.data(), size), path.substr(0, size));
    GTEST_SKIP() << "Wine leaves a truncated path without a terminator, as "
                    "Windows XP did; Windows' documentation, which the layer "
                    "follows, writes size - 1 units and a terminator";
  }
  EXPECT_EQ(std::wstring(buffer.data()), path.substr(0, size - 1));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowsModulePathTest,
                         ::testing::ValuesIn(truncations()),
                         [](const auto &info) { return info.param.name; });

// FindWindowW, over windows of this process.

class WindowsLookupTest : public ::testing::TestWithParam<Lookup> {
 protected:
  void TearDown() override {
    for (HWND window : made_) DestroyWindow(window);
  }

  // A window of the class (registered once; class names match in any
  // case), made on top of the others.
  HWND make(const CaseWindow &w) {
    const std::wstring className = wide(w.className);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className.c_str();
    RegisterClassW(&windowClass);  // fails once it is there: no matter
    HWND window = CreateWindowExW(0, className.c_str(), wide(w.title).c_str(),
                                  WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
    if (window != nullptr && w.shown) ShowWindow(window, SW_SHOW);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    made_.push_back(window);
    return window;
  }

  std::vector<HWND> made_;
};

TEST_P(WindowsLookupTest, FindsTheWindowTheLayerFinds) {
  for (const CaseWindow &w : GetParam().windows) ASSERT_NE(make(w), nullptr);
  const HWND expected =
      GetParam().found < 0 ? nullptr : made_[size_t(GetParam().found)];
  const wchar_t *className =
      GetParam().className ? wide(GetParam().className) : nullptr;
  const wchar_t *title = GetParam().title ? wide(GetParam().title) : nullptr;
  EXPECT_EQ(FindWindowW(className, title), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsLookupTest,
                         ::testing::ValuesIn(lookups()),
                         [](const auto &info) { return info.param.name; });

// SetForegroundWindow and the device's lowest bit.

HWND withLowestBit(HWND window) {
  return reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(window) | 1);
}

class WindowsForegroundTest : public WindowsLookupTest {};

// Why the backend clears the bit: Windows' own call refuses it for the
// caller's own windows.
TEST_F(WindowsForegroundTest, TheRealCallRefusesTheLowestBit) {
  const HWND window = make({"own", "Own"});
  ASSERT_NE(window, nullptr);
  const auto real =
      user32Call<decltype(&SetForegroundWindow)>("SetForegroundWindow");
  SetLastError(0);
  EXPECT_FALSE(real(withLowestBit(window)));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowsForegroundTest, TheBackendBringsTheWindowForwardWithTheBit) {
  const HWND window = make({"own", "Own"});
  const HWND other = make({"other", "Other"});
  ASSERT_NE(window, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(SetForegroundWindow(other));
  EXPECT_TRUE(SetForegroundWindow(withLowestBit(window)));
  EXPECT_EQ(GetForegroundWindow(), window);
}

// The stand-ins' way to the DLL's own function: a name the DLL lacks ends
// the program with words that name it, never a call through null.
struct MissingCall {
  const char *name;
  void (*(*lookUp)(const char *))();
  const char *words;
  friend void PrintTo(const MissingCall &c, std::ostream *out) {
    *out << c.name;
  }
};

class SystemCallDeathTest : public ::testing::TestWithParam<MissingCall> {};

TEST_P(SystemCallDeathTest, AFunctionTheDllLacksEndsTheProgramNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(GetParam().lookUp("LightingNoSuchCall"), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Dlls, SystemCallDeathTest,
    ::testing::Values(
        MissingCall{"User32", &user32Call<void (*)()>,
                    "no system function LightingNoSuchCall in user32.dll"},
        MissingCall{"Gdi32", &gdi32Call<void (*)()>,
                    "no system function LightingNoSuchCall in gdi32.dll"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
