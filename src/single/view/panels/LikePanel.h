#pragma once

#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "core/ui/Panel.h"
#include "platform/display/Image.h"

namespace dromly {

// Asks the player to like the game's page; once liked, it is not offered
// again in the run.
class LikePanel : public Panel {
public:
    static inline const std::string LAYOUT_KEY = "LikePanel";
    static inline const std::string PICTURE_TEXTURE = "panels/shareGamePicture";
    static inline const std::string LOGO_TEXTURE = "panels/likePanelLogo";
    static inline const std::string LIKE_TEXTURE = "panels/shareButton";
    static inline const std::string SIGN_TEXTURE = "panels/likeSign";

    Button* likeButton() const { return _likeButton.get(); }
    platform::Image* likeSign() const { return _likeSign.get(); }

    void dispose() override;

protected:
    void createChildren() override;

private:
    void onLike();

    platform::ImagePtr _picture;
    platform::ImagePtr _logo;
    ButtonPtr _likeButton;
    platform::ImagePtr _likeSign;
};

}  // namespace dromly
