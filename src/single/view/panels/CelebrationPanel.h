#pragma once

#include <string>

#include "core/ui/Button.h"
#include "core/ui/Panel.h"

namespace dromly {

// A panel that celebrates what the player did, between two puffs, and ends
// in a share button for a player connected to the social network and a
// continue button for any other. Sharing is off, so either button only
// closes the panel and nothing is posted.
class CelebrationPanel : public Panel {
public:
    static inline const std::string SHARE_TEXTURE = "panels/shareButton";
    static inline const std::string CONTINUE_TEXTURE = "panels/playButton";

    Button* shareButton() const { return _shareButton.get(); }
    Button* continueButton() const { return _continueButton.get(); }

    void dispose() override;

protected:
    // The panel's parts are laid out under `layoutKey`.
    explicit CelebrationPanel(std::string layoutKey);

    // The layout entry of one of the panel's parts.
    std::string key(const std::string& part) const;
    // The text of the opener's input under `name`; empty when absent.
    std::string input(const char* name) const;
    // Which of the two shows is decided by the connection at this moment.
    void createButtons();

private:
    std::string _layoutKey;
    ButtonPtr _shareButton;
    ButtonPtr _continueButton;
};

}  // namespace dromly
