/*
 * Declares a celebration panel that adds a subtitle, a footer, a holder and an optional picture to
 * what its base builds, keeping shared references to them until dispose.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "single/view/panels/CelebrationPanel.h"

namespace dromly {

// Celebrates a beaten boss, an unlocked zone or an unlocked booster: the
// texts and picture it is given on a holder.
class SharePanel : public CelebrationPanel {
public:
    static inline const std::string SHARE_BOSS_BEATEN = "shareBossBeaten";
    static inline const std::string SHARE_ZONE_UNLOCKED = "shareZoneUnlocked";
    static inline const std::string SHARE_BOOSTER_UNLOCKED = "shareBoosterUnlocked";
    static inline const std::string LAYOUT_KEY = "SharePanel";
    static inline const std::string HOLDER_TEXTURE = "panels/passedFriendOpponent";

    SharePanel();

    // The getters lend raw pointers that the panel goes on owning; they are null until
    // createChildren has run and again after dispose.
    platform::TextField* txtSubtitle() const { return _txtSubtitle.get(); }
    platform::TextField* txtFooter() const { return _txtFooter.get(); }
    // Also null on a built panel when the "picture" input was empty or gave no image, so check it
    // before use.
    platform::Image* picture() const { return _picture.get(); }

    void dispose() override;

protected:
    void createChildren() override;

private:
    std::string textOf(const char* keyName, const char* paramName) const;
    void createPicture();

    std::shared_ptr<platform::TextField> _txtSubtitle;
    std::shared_ptr<platform::TextField> _txtFooter;
    platform::ImagePtr _holder;
    platform::ImagePtr _picture;
};

}  // namespace dromly
