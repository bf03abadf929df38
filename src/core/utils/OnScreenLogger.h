#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/utils/LogUtil.h"

namespace platform {
class Clock;
class Stage;
}  // namespace platform

namespace dromly {

// A log kept on screen for a device without a console. Off in every build;
// while off it keeps nothing.
class OnScreenLogger {
public:
    static inline bool enabled = false;
    static inline std::size_t MAX_LINES = 50;

    template <class... Args>
    static void log(const Args&... args) {
        if (!enabled)
            return;
        std::string line = timeStamp() + ": ";
        ((line += LogUtil::text(args) + " "), ...);
        keep(std::move(line));
    }

    // The window is never made: nothing turns the logger on.
    static void createDebugWindow(platform::Stage& stage) { (void)stage; }
    // The clock whose milliseconds stamp each line.
    static void setClock(const platform::Clock* clock);
    static const platform::Clock* clock();
    static std::vector<std::string> lines();
    static void clear();

private:
    static std::string timeStamp();
    static void keep(std::string line);
};

}  // namespace dromly
