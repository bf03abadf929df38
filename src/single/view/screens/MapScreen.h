#pragma once

#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "core/ui/Screen.h"
#include "core/ui/TouchSheet.h"
#include "platform/display/TextField.h"
#include "platform/tween/Tween.h"

namespace platform {
class Event;
class KeyboardEvent;
}  // namespace platform

namespace dromly {

class AdCoinsBar;
class CoinsBar;
class AdLivesBar;
class ButtonsBar;
class EglButtonBar;
class LivesBar;
class CashBar;
class ExperienceBar;
class Group;
class MapScroller;
class TotalScoreBar;
class SpecialSaleBar;
class Map3;
class MapEvent;
class SettingsPanel2;

// The hub between levels: the level map in a touch-scrolled sheet, with the
// bars, the map's buttons and the settings menu laid over it. It builds its
// children on its first show and keeps them (and its subscriptions and
// assets) for the whole run, so the bars go on following the bus while a
// level is played; a change of language rebuilds them, and so does the next
// show after a sign-in started from over the map. Every show brings the map
// to the player's current level and starts the automatic pop-ups.
class MapScreen : public Screen {
public:
    // Each switch builds its part when on (read when the children are built).
    // The coins bar with the advert coins bar.
    static inline bool ENABLE_COINS = true;
    static inline bool ENABLE_DEAL = true;
    static inline bool ENABLE_CASH = true;
    static inline bool ENABLE_EXPERIENCE = false;
    static inline bool ENABLE_TOTAL_SCORE = false;
    static inline bool ENABLE_PROFILE = false;
    static inline bool ENABLE_PERMANENT_HELPERS = false;
    static inline bool ENABLE_SCROLL_BUTTONS = false;
    static inline bool ENABLE_MAP_SCROLLER = false;
    static inline bool ENABLE_SCROLL_MOUSE = false;

    // Set just before a sign-in starts: the next show rebuilds every child,
    // for the player who comes back signed in.
    static inline bool forceCreateChildren = false;

    // Seconds after a show before the creatures' atlas is asked for, so that
    // the map shows first.
    static constexpr double CREATURES_DELAY = 0.5;
    static constexpr double SETTINGS_BUTTON_SCALE = 1.25;
    // Distances from the stage's edges.
    static constexpr float OFFLINE_RIGHT = 10;
    static constexpr float OFFLINE_BOTTOM = 150;
    static constexpr float CORNER_MARGIN = 20;
    // Between two bars of the left column, one pushed under the other.
    static constexpr float COLUMN_GAP = 4;
    // The least the buttons column shrinks to fit between the bars and the
    // cog: the browser's short stage needs about 0.6 for five buttons.
    static constexpr float MIN_COLUMN_SCALE = 0.5f;
    // The debug version text.
    static constexpr float VERSION_WIDTH = 80;
    static constexpr float VERSION_HEIGHT = 25;
    static constexpr int32_t VERSION_SIZE = 12;
    // The game's regular face stands in for the system's Verdana.
    static inline const std::string VERSION_FONT = "Verdana";
    // Shortcuts with Ctrl and Shift held, by character code.
    static constexpr uint32_t KEY_STATS = 83;
    static constexpr uint32_t KEY_DROP_CONTEXT = 88;
    static constexpr uint32_t KEY_VERSION = 86;

    MapScreen() = default;
    ~MapScreen() override;

    void show(const platform::Value& initObj = nullptr) override;
    void hide() override;
    AssetList getRequiredAssets(const platform::Value& initObj = nullptr) override;
    // The map's assets stay loaded when the screen is left.
    AssetList getAssetsToUnload() override { return {}; }

    // The buttons that follow the player's state; nothing before the first
    // build.
    void updateButtons();
    // The level a launch with the player's records opens the map on: the one
    // after the highest completed level.
    static int32_t launchLevel();
    // After a won level the marker walks on to the house a new launch would
    // show, which becomes the player's current level.
    void showLaunchLevel();

    const TouchSheetPtr& mapTouchSheet() const { return _mapSheet; }
    const std::shared_ptr<Map3>& map() const { return _map; }
    bool created() const { return _created; }
    Button* offlineButton() const { return _offlineButton.get(); }
    Button* fbButton() const { return _fbButton.get(); }
    Button* fbEarnButton() const { return _fbEarnButton.get(); }
    Button* mapAdButton() const { return _mapAdButton.get(); }
    ButtonsBar* buttonsBar() const { return _buttonsBar.get(); }
    // Built once the loop is open to the player.
    EglButtonBar* eglButtonBar() const { return _eglButtonBar.get(); }
    LivesBar* livesBar() const { return _livesBar.get(); }
    SpecialSaleBar* specialSaleBar() const { return _specialSaleBar.get(); }
    CoinsBar* coinsBar() const { return _coinsBar.get(); }
    AdCoinsBar* adCoinsBar() const { return _adCoinsBar.get(); }
    AdLivesBar* adLivesBar() const { return _adLivesBar.get(); }
    CashBar* cashBar() const { return _cashBar.get(); }
    ExperienceBar* experienceBar() const { return _experienceBar.get(); }
    TotalScoreBar* totalScoreBar() const { return _totalScoreBar.get(); }
    MapScroller* mapScroller() const { return _mapScroller.get(); }
    Group* permanentHelpersGroup() const { return _permanentHelpersGroup.get(); }
    SettingsPanel2* settingsPanel2() const { return _settingsPanel2.get(); }
    platform::TextField* txtVersion() const { return _txtVersion.get(); }
    int32_t mapScrollingDirection() const { return _mapScrollingDirection; }

    void dispose() override;

private:
    void createChildren();
    void createMap();
    void createMapAdButton();
    void updateEglButtonBar();
    // The parts this game switches off at start-up, for the switches that are on.
    void createSwitchedBars();
    void createPermanentHelpers();
    void placePermanentHelpers();
    void makeRoomForCashBar();
    void fitButtonsColumn();
    void pushBelow(platform::DisplayObject& part, const platform::DisplayObject& above);
    // The bar placed by its layout key and added.
    template <class Bar>
    std::shared_ptr<Bar> placeBar(std::shared_ptr<Bar> bar, const std::string& layoutKey);
    void createMobileButtons();
    void createFacebookEarnButton(const Button::Action& action);
    void createSettingsPanel();
    void releaseChildren();
    void layoutChildren();
    void listen(bool add);
    void loadCreatures();
    std::shared_ptr<Button> makeButton(const std::string& texture, Button::Action action,
                                       const std::string& label = {}, const std::string& labelStyle = {});

    void onFacebookButton();
    void onOfflineButton();
    void onStateChange(platform::Event& event);
    void onButtonsChange(platform::Event& event);
    void onLoopLevelUpdate(platform::Event& event);
    void onLocaleChange(platform::Event& event);
    void onResize(platform::Event& event);
    void onLatestVisibleLevel(MapEvent& event);
    void onTopBoundary(MapEvent& event);
    void onSheetScroll(platform::Event& event);
    void onSheetComplete(platform::Event& event);
    void onKeyDown(platform::KeyboardEvent& event);
    void showVersion();

    std::shared_ptr<Map3> _map;
    TouchSheetPtr _mapSheet;
    std::shared_ptr<Button> _mapAdButton;
    std::shared_ptr<ButtonsBar> _buttonsBar;
    std::shared_ptr<EglButtonBar> _eglButtonBar;
    std::shared_ptr<LivesBar> _livesBar;
    std::shared_ptr<SpecialSaleBar> _specialSaleBar;
    std::shared_ptr<CoinsBar> _coinsBar;
    std::shared_ptr<AdCoinsBar> _adCoinsBar;
    std::shared_ptr<AdLivesBar> _adLivesBar;
    std::shared_ptr<CashBar> _cashBar;
    std::shared_ptr<ExperienceBar> _experienceBar;
    std::shared_ptr<TotalScoreBar> _totalScoreBar;
    std::shared_ptr<MapScroller> _mapScroller;
    std::shared_ptr<Group> _permanentHelpersGroup;
    std::shared_ptr<Button> _offlineButton;
    std::shared_ptr<Button> _fbButton;
    std::shared_ptr<Button> _fbEarnButton;
    std::shared_ptr<SettingsPanel2> _settingsPanel2;
    std::shared_ptr<platform::TextField> _txtVersion;
    int32_t _mapScrollingDirection = 0;
    bool _listening = false;
    std::shared_ptr<platform::Tween> _creaturesLoad;
};

}  // namespace dromly
