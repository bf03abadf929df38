#pragma once

#include "platform/display/Sprite.h"

namespace dromly {

// The settings menu that the map and game screens carry at the bottom-left
// corner of the stage. Its buttons come with the settings menu itself; here
// it is the place the tutorials point at and the controls that a won level
// switches off.
class SettingsPanel2 : public platform::Sprite {
public:
    // The full-screen toggle (browser build only).
    static inline bool ENABLE_FULL_SCREEN = false;
    static inline bool ENABLE_HELP = false;
    // The language button, outside a level.
    static inline bool ENABLE_LOCALES = false;

    void init();
    bool initialized() const { return _initialized; }

private:
    bool _initialized = false;
};

}  // namespace dromly
