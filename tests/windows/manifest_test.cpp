// SPDX-License-Identifier: MIT
// What the program's manifest, linked into these tests as into the
// program, makes of the process: its ANSI code page is UTF-8. (Its DPI
// awareness cannot be seen under Wine 8, which reports a process aware
// per monitor with the manifest's entries and without them.)
#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(ManifestTest, MakesTheAnsiCodePageUtf8) {
  EXPECT_EQ(GetACP(), UINT(CP_UTF8));
  // Every letter back from a round trip through the ANSI code page.
  const wchar_t text[] = L"Lumi\u00e8re \u00fcnd \u5149";
  char narrow[64] = {};
  wchar_t back[64] = {};
  ASSERT_GT(WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow,
                                nullptr, nullptr),
            0);
  ASSERT_GT(MultiByteToWideChar(CP_ACP, 0, narrow, -1, back, 64), 0);
  EXPECT_STREQ(back, text);
}

}  // namespace
