#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/ToolTipRegistry.h"
#include "core/ui/Button.h"
#include "platform/display/Event.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"

namespace platform {
class Image;
class Quad;
class Stage;
class TextField;
}  // namespace platform

namespace dromly {

// The settings menu that the start, map and game screens carry at the
// bottom-left corner of the stage: its origin is that corner and its buttons
// stand above it. A settings button fans out its buttons over a dimmed stage
// and folds them back, with the privacy link and the version while it is
// open: outside a level the language, sound, music, help and log-out
// buttons; over a level the exit level, sound, music and help buttons, a
// little lower as they are fewer. On a phone a level in play can also be
// left by the exit button beside the menu; in the browser the full-screen
// switch takes the log-out's place, on every screen. It is also the place the
// tutorials point at and the controls that a won level switches off.
class SettingsPanel2 : public platform::Sprite {
public:
    // The full-screen toggle (browser build only).
    static inline bool ENABLE_FULL_SCREEN = false;
    static inline bool ENABLE_HELP = false;
    // The language button, outside a level.
    static inline bool ENABLE_LOCALES = false;

    static inline const std::string LAYOUT_KEY = "SettingsPanel2";
    // The same words in every language.
    static inline const std::string PRIVACY_LABEL = "Privacy policy";
    static inline const std::string EXIT_BUTTON_TEXTURE = "exitButton";

    ~SettingsPanel2() override;

    void init();
    bool initialized() const { return _initialized; }
    void dispose() override;

    // Shows the buttons that belong to the screen current now (the screen
    // change has already named the new one when it is heard).
    void updateButtons();

    // Scales the settings button; its bottom edge stays on the origin.
    void setSettingsButtonScaling(float scaling);
    // The fan out and the stage dimmed, or folded back.
    void open();
    void close();
    bool isOpen() const;
    // Where the menu stands while its fan is folded (the settings button and
    // the buttons beside it), in the given space: what lies above the menu
    // is placed from it, so an open fan or its dim does not move it.
    platform::Rectangle restingBounds(const platform::DisplayObject* space) const;

    const ButtonPtr& settingsButton() const { return _settingsButton; }
    const ButtonPtr& localeButton() const { return _localeButton; }
    // Over a level: pauses it with the board locked and asks whether to leave.
    const ButtonPtr& closeButton() const { return _closeButton; }
    // The browser's full screen: selected while the page fills the screen;
    // a press on it as the runtime hears it switches the page.
    const ButtonPtr& fullScreenButton() const { return _fullScreenButton; }
    const ButtonPtr& soundButton() const { return _soundButton; }
    const ButtonPtr& musicButton() const { return _musicButton; }
    const ButtonPtr& helpButton() const { return _helpButton; }
    const ButtonPtr& logOutButton() const { return _logOutButton; }
    const ButtonPtr& privacyButton() const { return _privacyButton; }
    // On a phone, over a level: pauses the level with the board locked and
    // asks whether to leave it.
    const ButtonPtr& exitButton() const { return _exitButton; }
    platform::TextField* versionText() const { return _versionText.get(); }
    platform::Quad* dim() const { return _dim.get(); }
    // The buttons that fan out, in their order.
    const std::vector<ButtonPtr>& fan() const { return _fan; }

private:
    void listen(bool add);
    void onButtonsChange(platform::Event& event);

    void createSettingsButton();
    void createFan();
    ButtonPtr addToFan(ButtonPtr button, const std::string& layout, const std::string& toolTip);
    ButtonPtr fanButton(const std::string& texture, const std::string& layout, const std::string& toolTip,
                        std::function<void()> action);
    void createCloseButton();
    void createFullScreenButton();
    void onFullScreenChange(platform::Event& event);
    void onNativeMouseDown(platform::Event& event);
    static platform::Point displayPoint(const platform::Stage& stage, const platform::Value& native);
    ButtonPtr fanToggle(const std::string& off, const std::string& on, const std::string& layout,
                        const std::string& toolTip, std::function<void()> action);
    static void giveToolTip(const ButtonPtr& button, const std::string& textKey,
                            const ToolTipPlacement& placement = {});
    std::vector<ButtonPtr> withToolTips() const;
    void createLocaleFlag();
    void createPrivacyButton();
    void createExitButton();
    void exitLevel();
    void createVersionText();
    void placeAtRightEdge();
    platform::Point settingsCentre() const;
    void fold(Button& button);
    void showDim();
    void hideDim();
    void onDimTouch(platform::Event& event);
    void onLocaleChange(platform::Event& event);

    bool _initialized = false;
    bool _listening = false;
    bool _inGame = false;
    float _scaling = 1;
    ButtonPtr _settingsButton;
    ButtonPtr _localeButton;
    std::shared_ptr<platform::Image> _flag;
    ButtonPtr _fullScreenButton;
    ButtonPtr _soundButton;
    ButtonPtr _musicButton;
    ButtonPtr _helpButton;
    ButtonPtr _logOutButton;
    ButtonPtr _privacyButton;
    ButtonPtr _exitButton;
    ButtonPtr _closeButton;
    std::shared_ptr<platform::TextField> _versionText;
    std::shared_ptr<platform::Quad> _dim;
    std::vector<ButtonPtr> _fan;
    // Where each fan button stands while the fan is open.
    std::vector<platform::Point> _openPositions;
};

}  // namespace dromly
