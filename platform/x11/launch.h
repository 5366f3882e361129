// SPDX-License-Identifier: MIT
// The launch a start belongs to, where a launcher names one (freedesktop
// startup notification: DESKTOP_STARTUP_ID, "…_TIME<t>"): the first
// start's window carries it, and each start ends its launch sequence, the
// first once its window maps, a later one before it exits, so that the
// launcher stops showing the start as busy.
#pragma once

#include <cstdint>
#include <string>

// The launch's id, taken out of the environment on the first call (the
// programs this one starts do not inherit it); empty when none was given.
const std::string &launchId();

// The time of the event that launched it, from the id; 0 when there is
// none.
uint32_t launchTime();

// Ends the launch sequence ("remove:" on _NET_STARTUP_INFO), once;
// nothing without an id or a display.
void endLaunch();
