#pragma once

#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "core/ui/Panel.h"
#include "platform/anim/GAFClip.h"
#include "platform/display/Event.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

namespace platform {
class Timer;
}  // namespace platform

namespace dromly {

// Covers a social-network login while it runs, with a spinner, and closes
// when the user's data has loaded again. A login that is cancelled or fails
// turns it into its failure state, which the player leaves with OK; so does a
// device without the social network, or a login with no answer in time,
// since neither would ever tell the panel anything.
class FBConnectingPanel : public Panel {
public:
    static inline const std::string LAYOUT_KEY = "ConnectingPanel";
    static inline const std::string SUPPORT_TEXTURE = "panels/alertBack";
    static inline const std::string FAIL_TEXTURE = "panels/fbConnectingFailImage";
    static inline const std::string PUFFS_TEXTURE = "panels/sadPuffs";
    static inline const std::string OK_TEXTURE = "panels/playButton";
    static inline const std::string INDICATOR_CLIP = "dy_loading";
    static inline const std::string INDICATOR_BUNDLE = "game_common1";
    // Seconds of the game clock a login may take before the panel gives up.
    static inline double LOGIN_TIMEOUT = 30;

    FBConnectingPanel();
    ~FBConnectingPanel() override;

    bool failed() const { return _failed; }
    platform::TextField* txtBody() const { return _txtBody.get(); }
    platform::GAFClip* indicator() const { return _indicator.get(); }
    platform::Image* failImage() const { return _failImage.get(); }
    platform::Image* puffs() const { return _puffs.get(); }
    Button* okButton() const { return _okButton.get(); }

    void dispose() override;

protected:
    void createChildren() override;

private:
    void createIndicator();
    void onLoginSuccessful(platform::Event& event);
    void onLoginFailed(platform::Event& event);
    void showFailure();
    void listen(bool add);

    bool _failed = false;
    bool _listening = false;
    std::shared_ptr<platform::TextField> _txtBody;
    platform::GAFClipPtr _indicator;
    platform::ImagePtr _failImage;
    platform::ImagePtr _puffs;
    ButtonPtr _okButton;
    std::shared_ptr<platform::Timer> _timeout;
};

}  // namespace dromly
