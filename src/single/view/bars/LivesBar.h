#pragma once

#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
}  // namespace platform

namespace dromly {

// The player's lives at the top of the map: the whole lives in a heart and
// the time to the next one, or, while unlimited lives run, the time they
// have left. Every button of it opens the lives panel; the add button stays
// on top of whichever group shows.
class LivesBar : public platform::Sprite {
public:
    static inline const std::string NORMAL_STATE = "normal";
    static inline const std::string INFINITE_LIVES_STATE = "infiniteLives";
    // Shown at full lives in every language.
    static inline const std::string FULL = "FULL";
    static inline const std::string LAYOUT_KEY = "LivesBar";
    static inline const platform::Point ADD_TOOLTIP_OFFSET{-100, 100};

    // Builds both groups and the add button and shows the lives now.
    LivesBar();

    // Unset until the first refresh.
    const std::string& state() const { return _state; }
    platform::Sprite* normalGroup() const { return _normal.get(); }
    platform::Sprite* infiniteGroup() const { return _infinite.get(); }
    Button* livesBar() const { return _livesBar.get(); }
    Button* lifeSymbol() const { return _lifeSymbol.get(); }
    Button* addLivesButton() const { return _addLivesButton.get(); }
    platform::TextField* txtLives() const { return _txtLives.get(); }
    platform::TextField* txtTimeLeft() const { return _txtTimeLeft.get(); }
    platform::Image* infiniteLivesBar() const { return _infiniteLivesBar.get(); }
    platform::Image* infiniteLivesSymbol() const { return _infiniteLivesSymbol.get(); }
    platform::TextField* txtInfiniteLivesTimeLeft() const { return _txtInfiniteLivesTimeLeft.get(); }

    void dispose() override;

private:
    void createNormalGroup();
    void createInfiniteGroup();
    ButtonPtr tapButton(platform::Sprite& group, const std::string& texture, const std::string& part);
    void createTimeLeft();
    void listen(bool add);
    void onLivesChange(platform::Event& event);
    void onLivesTick(platform::Event& event);
    void onResize(platform::Event& event);
    void refreshLives();
    void refreshTime();
    void setState(const std::string& state);
    void onTap();

    std::string _state;
    std::shared_ptr<platform::Sprite> _normal;
    std::shared_ptr<platform::Sprite> _infinite;
    ButtonPtr _livesBar;
    ButtonPtr _lifeSymbol;
    ButtonPtr _addLivesButton;
    std::shared_ptr<platform::TextField> _txtLives;
    std::shared_ptr<platform::TextField> _txtTimeLeft;
    platform::ImagePtr _infiniteLivesBar;
    platform::ImagePtr _infiniteLivesSymbol;
    std::shared_ptr<platform::TextField> _txtInfiniteLivesTimeLeft;
    bool _listening = false;
};

}  // namespace dromly
