#pragma once

#include <optional>
#include <string>

namespace dromly {

// Milestones of the player's first steps. The program passes them at fixed
// points; nothing is recorded or sent.
class FunnelController {
public:
    static inline const std::string FUNNEL_INIT_RENDERER = "initRenderer";
    static inline const std::string INIT_PRELOADER = "initPreloader";
    // Filled by the loading chain for a first run; no milestone goes there.
    static inline std::optional<std::string> FUNNEL_ENDPOINT;

    // Always false.
    static bool funnel(const std::string& milestone);
};

}  // namespace dromly
