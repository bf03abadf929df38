#pragma once

#include "Options.h"

namespace platform {
class HttpClient;
}

namespace dromly {

// The same game with no window: the null renderer and a virtual clock
// stepped one frame (1000/60 ms) at a time; a screenshot is drawn through
// headless EGL at the end.
int runHeadless(const Options& options, platform::HttpClient& http);
// The game in its window on the real clock, until the window is closed,
// the game ends itself, or the frames asked for have been shown.
int runWindow(const Options& options, platform::HttpClient& http);

}  // namespace dromly
