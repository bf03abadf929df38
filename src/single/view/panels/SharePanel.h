#pragma once

#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "core/ui/Panel.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

namespace dromly {

// Celebrates a beaten boss, an unlocked zone or an unlocked booster: the
// texts and picture it is given on a holder. Sharing is off, so either
// button only closes the panel and nothing is posted.
class SharePanel : public Panel {
public:
    static inline const std::string SHARE_BOSS_BEATEN = "shareBossBeaten";
    static inline const std::string SHARE_ZONE_UNLOCKED = "shareZoneUnlocked";
    static inline const std::string SHARE_BOOSTER_UNLOCKED = "shareBoosterUnlocked";
    static inline const std::string LAYOUT_KEY = "SharePanel";
    static inline const std::string HOLDER_TEXTURE = "panels/passedFriendOpponent";
    static inline const std::string SHARE_TEXTURE = "panels/shareButton";
    static inline const std::string CONTINUE_TEXTURE = "panels/playButton";

    SharePanel();

    platform::TextField* txtSubtitle() const { return _txtSubtitle.get(); }
    platform::TextField* txtFooter() const { return _txtFooter.get(); }
    platform::Image* picture() const { return _picture.get(); }
    Button* shareButton() const { return _shareButton.get(); }
    Button* continueButton() const { return _continueButton.get(); }

    void dispose() override;

protected:
    void createChildren() override;

private:
    std::string input(const char* name) const;
    std::string textOf(const char* keyName, const char* paramName) const;
    void createPicture();

    std::shared_ptr<platform::TextField> _txtSubtitle;
    std::shared_ptr<platform::TextField> _txtFooter;
    platform::ImagePtr _holder;
    platform::ImagePtr _picture;
    ButtonPtr _shareButton;
    ButtonPtr _continueButton;
};

}  // namespace dromly
