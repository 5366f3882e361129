// SPDX-License-Identifier: MIT
// The native Wayland desktop that LIGHTING_DESKTOP names, started on the
// test's Xvfb: a test's fatal failure where the name is not a native
// desktop's, or the desktop did not start.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "desktop.h"
#include "xvfb.h"

inline void startNativeDesktopUnderTest(const Xvfb &server,
                                        std::unique_ptr<Desktop> &desktop) {
  ASSERT_NE(server.display(), "") << "Xvfb did not start";
  const std::optional<DesktopKind> kind = desktopKindUnderTest();
  ASSERT_TRUE(kind && isNativeWayland(*kind))
      << "LIGHTING_DESKTOP names no native Wayland desktop";
  desktop = std::make_unique<Desktop>(*kind, server.display());
  ASSERT_EQ(desktop->error(), "");
  ASSERT_NE(desktop->screen(), nullptr);
}
