#pragma once

#include <limits>
#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "core/ui/Panel.h"

namespace platform {
class Event;
}  // namespace platform

namespace dromly {

// Sells what a player without lives needs: a full refill for coins, or, to
// a player with lives left, a connection to the social network or a request
// to friends; beside the refill or the connection, a free life for a video.
// Opened for a level (from the no-lives alert), a refill leads on to that
// level's start panel. A running level stays paused while it is open.
class AddLivesPanel : public Panel {
public:
    static inline const std::string LAYOUT_KEY = "AddLivesPanel";
    // Set at start-up; a refill is paid at once, so the panel never waits
    // for it.
    static inline double PAYMENT_TIMEOUT = std::numeric_limits<double>::quiet_NaN();

    AddLivesPanel();

    void close(CloseCallback onClose = nullptr) override;
    void dispose() override;

    platform::Image* iconBg() const { return _iconBg.get(); }
    platform::TextField* txtAmount() const { return _txtAmount.get(); }
    platform::TextField* txtBody() const { return _txtBody.get(); }
    Button* buyButton() const { return _buyButton.get(); }
    Button* fbConnectButton() const { return _fbConnectButton.get(); }
    Button* askButton() const { return _askButton.get(); }
    platform::TextField* txtCost() const { return _txtCost.get(); }
    platform::Image* coinSymbol() const { return _coinSymbol.get(); }
    Button* rewardedAdButton() const { return _rewardedAdButton.get(); }

protected:
    void createChildren() override;

private:
    void createRefillButton();
    void createFacebookButton();
    void createAskButton();
    void createVideoButton();
    Button* mainButton() const;
    std::string mainLayoutKey() const;
    void onRefill();
    void onFacebook();
    void onAsk();
    void onRewardedAd();
    void onActivateHelper(platform::Event& event);
    void listen(bool add);

    std::shared_ptr<platform::Image> _iconBg;
    std::shared_ptr<platform::TextField> _txtAmount;
    std::shared_ptr<platform::TextField> _txtBody;
    ButtonPtr _buyButton;
    ButtonPtr _fbConnectButton;
    ButtonPtr _askButton;
    std::shared_ptr<platform::TextField> _txtCost;
    std::shared_ptr<platform::Image> _coinSymbol;
    ButtonPtr _rewardedAdButton;
    bool _listening = false;
    bool _closing = false;
};

}  // namespace dromly
