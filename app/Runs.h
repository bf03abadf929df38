#pragma once

#include "Options.h"

namespace dromly {

class RuntimeServices;

// The same game with no window: the null renderer and a virtual clock
// stepped one frame (1000/60 ms) at a time; screenshots are drawn through
// headless EGL on the frames asked for and at the end.
int runHeadless(const Options& options, RuntimeServices& services);
// The game in its window on the real clock, until the window is closed,
// the game ends itself, or the frames asked for have been shown.
int runWindow(const Options& options, RuntimeServices& services);

}  // namespace dromly
