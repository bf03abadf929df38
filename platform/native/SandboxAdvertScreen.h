#pragma once

#include <memory>
#include <string>

#include "platform/display/NativeOverlay.h"

namespace platform {

class NativeStage;
class TextField;

// What the desktop shows while a sandbox advert plays: a full-screen
// picture on the runtime's own overlay, above everything the game draws,
// naming the kind of advert and its network, with a countdown to its end.
// A phone's advert network shows its own full-screen view the same way.
class SandboxAdvertScreen {
public:
    static inline const std::string OVERLAY_NAME = "SandboxAdvert";
    static inline const std::string FONT_NAME = "Sandbox Advert";
    static inline std::string FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Where the picture goes; none (the default) shows nothing.
    void attach(NativeStage* stage) { _stage = stage; }
    // Covers the runtime's stage at its present size.
    void show(const std::string& kind, const std::string& network, double lengthMs);
    void setTimeLeft(double ms);
    void hide();
    bool showing() const { return _overlay != nullptr; }

private:
    std::shared_ptr<TextField> text(const std::string& words, float width, float height, float size,
                                    unsigned color) const;

    NativeStage* _stage = nullptr;
    NativeOverlayPtr _overlay;
    std::shared_ptr<TextField> _countdown;
};

}  // namespace platform
