#pragma once

namespace dromly {

// The settings menu that the map and game screens carry.
class SettingsPanel2 {
public:
    // The full-screen toggle (browser build only).
    static inline bool ENABLE_FULL_SCREEN = false;
    static inline bool ENABLE_HELP = false;
    // The language button, outside a level.
    static inline bool ENABLE_LOCALES = false;
};

}  // namespace dromly
