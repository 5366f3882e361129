// SPDX-License-Identifier: MIT
// What the program reads of its page and does to it (page.js,
// page_size.js, program_end.js), and the toolkit's side of the page
// (glut*.js).
#pragma once

#include <string>

extern "C" {

// Write the text's UTF-16 units to buffer when capacity holds them all,
// and return how many there are.
int lightingPageCommandLine(char16_t *buffer, int capacity);
int lightingModulePath(char16_t *buffer, int capacity);

void lightingFocusPage();
// exit() stops every callback into the program and tells the page.
void lightingHookProgramEnd();
// Before the toolkit opens its window: the window is the page's size.
void lightingFollowPageSize();

// lightingIdle() once per frame, until it returns 0; called again, from
// then on again.
void lightingRunEachFrame();

void lightingMenuCreate(int menu);
void lightingMenuAddEntry(int menu, const char *label, int value);
void lightingMenuAttach(int menu, int button);
}

// The text a pair of the calls above gives.
std::u16string readPageText(int (*read)(char16_t *, int));
