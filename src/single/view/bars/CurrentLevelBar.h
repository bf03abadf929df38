#pragma once

#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
}

namespace dromly {

// The number of the level being played beside a picture of its mode; in the
// browser build its tooltip names the level's goal. Built by the game screen
// only when its switch is on, outside the phone build.
class CurrentLevelBar : public platform::Sprite {
public:
    CurrentLevelBar();
    ~CurrentLevelBar() override;

    platform::TextField* lblLevel() const { return _lblLevel.get(); }
    platform::TextField* txtLevel() const { return _txtLevel.get(); }
    platform::Image* gameMode() const { return _gameMode.get(); }
    // The tooltip's text; empty in the phone build.
    const std::string& tooltip() const { return _tooltip; }

    void dispose() override;

private:
    void listen(bool add);
    void onStartGame(platform::Event& event);
    void showMode(int32_t level);
    void fitMode();
    void setTooltip(int32_t level, const std::string& mode);

    std::shared_ptr<platform::Image> _support;
    std::shared_ptr<platform::Image> _gameMode;
    std::shared_ptr<platform::TextField> _lblLevel;
    std::shared_ptr<platform::TextField> _txtLevel;
    std::string _tooltip;
};

}  // namespace dromly
