#pragma once

#include <memory>
#include <string>

#include "core/ui/Screen.h"

namespace platform {
class Event;
class Image;
class TextField;
}  // namespace platform

namespace dromly {

class Button;
class LinearProgress;
class SettingsPanel2;

// The first screen of every launch: a penguin village with the loading bar
// while the start-up data and assets arrive, then either the way into the
// game or the sign-in choice (play as guest, connect with the social network,
// sign in with Apple), each switched per platform by the start-up reply.
class StartScreen : public Screen {
public:
    // The bold face of the loading texts: a packaged TrueType face, since no
    // bitmap font exists before the game data.
    static inline const std::string LOADING_FONT = "MergePro-Bold";
    static inline const std::string LOADING_FONT_FILE = "/fonts/MergePro-Bold.ttf";
    static inline const std::string LOADING_TEXT = "Loading...";
    static inline const std::string APPLE_LABEL = "Connect with AppleId";

    StartScreen();
    ~StartScreen() override;

    void show(const platform::Value& initObj = nullptr) override;
    void dispose() override;
    AssetList getRequiredAssets(const platform::Value& initObj = nullptr) override;
    AssetList getAssetsToUnload() override;

    // The loaded share of the start-up assets, 0 to 1; nothing before the
    // screen is built.
    void updateProgress(double ratio);
    double progress() const { return _progress; }

    // Into level 1 for a player who has completed none, else to the map.
    void moveToMap();
    // A newcomer's way in: level 1 without boosters, with the welcome
    // balances recorded and every stored record sent.
    static void startFirstLevel();
    static inline const std::string NEW_USER_AWARD = "new_user";
    // Mobile only: the sign-in choices in place of the loading progress.
    void showButtons();
    bool buttonsShown() const { return _buttonsShown; }

    // Server switches, kept from the last start-up reply that named them.
    bool showStartButton = true;
    bool showFacebookButton = true;
    bool showAppleButton = false;

    platform::Image* background() const { return _background.get(); }
    LinearProgress* loadingBar() const { return _loadingBar.get(); }
    platform::TextField* loadingLabel() const { return _loadingLabel.get(); }
    platform::TextField* percentage() const { return _percentage.get(); }
    Button* startGameButton() const { return _startGameButton.get(); }
    Button* facebookButton() const { return _facebookButton.get(); }
    Button* appleButton() const { return _appleButton.get(); }
    // The settings menu, from the first choice on.
    SettingsPanel2* settingsPanel2() const { return _settingsPanel2.get(); }

private:
    void build();
    void unbuild() override;
    void addListeners();
    void registerLoadingFont();
    std::shared_ptr<platform::TextField> loadingText(const std::string& text);
    void createButtons();
    void createAppleButton();
    void readLoginSwitches();
    void layout();
    void layoutButtons();
    void createSettingsPanel();
    void layoutSettingsPanel();

    void onGuest(bool isAppleSignIn = false);
    void onFacebook();
    void onApple();
    void setButtonsEnabled(bool enabled);

    void onResize(platform::Event&);
    void onLocaleChange(platform::Event&);
    void onUserLogout(platform::Event&);
    void onAppleSignInSuccess(platform::Event&);
    void onAppleSignInFail(platform::Event&);
    void removeListeners();

    double _progress = 0;
    bool _buttonsShown = false;
    bool _justLaunched = true;
    bool _listening = false;
    double _scale = 1;
    std::shared_ptr<platform::Image> _background;
    std::shared_ptr<LinearProgress> _loadingBar;
    std::shared_ptr<platform::TextField> _loadingLabel;
    std::shared_ptr<platform::TextField> _percentage;
    std::shared_ptr<Button> _startGameButton;
    std::shared_ptr<Button> _facebookButton;
    std::shared_ptr<Button> _appleButton;
    std::shared_ptr<SettingsPanel2> _settingsPanel2;
};

}  // namespace dromly
