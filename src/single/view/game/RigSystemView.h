#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
}

namespace dromly {

// The difficulty system's statistics panel: matches needed, moves left,
// whether the player is ahead, the rig level and the close-attempt flag, one
// line each in small white bold text on black.
//
// It is also where the difficulty update runs during an attempt: the board
// view makes one, hidden, whenever the system is switched on, and each
// "rigStatsUpdate" updates the estimate (a check update once no move is
// left) and the objects' labels. Only with the debug switch does it show
// itself, fill in its lines and have the rate panel follow.
class RigSystemView : public platform::Sprite {
public:
    static constexpr float WIDTH = 440;
    static constexpr float LINE_HEIGHT = 26;
    static constexpr float FONT_SIZE = 20;

    RigSystemView();
    ~RigSystemView() override;

    // The five lines, top to bottom.
    std::vector<std::string> texts() const;
    // The lines := the figures of the latest update.
    void showFigures();
    void dispose() override;

private:
    void listen(bool add);
    void onRigStatsUpdate(platform::Event& event);

    bool _listening = false;
    std::shared_ptr<platform::Quad> _background;
    std::vector<std::shared_ptr<platform::TextField>> _lines;
};

}  // namespace dromly
