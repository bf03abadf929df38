#pragma once

#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "core/ui/Panel.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

namespace dromly {

// Invites a guest who has played a few levels to connect the social
// network, for the bonus a connected account earns; the guest may miss out.
class WelcomePanel : public Panel {
public:
    static inline const std::string LAYOUT_KEY = "WelcomePanel";
    static inline const std::string PICTURE_TEXTURE = "panels/fbGiftPicture";
    static inline const std::string CONNECT_TEXTURE = "fbEarnButton";
    static inline const std::string GUEST_TEXTURE = "guestButton";

    WelcomePanel();

    platform::TextField* txtBody() const { return _txtBody.get(); }
    Button* facebookButton() const { return _facebookButton.get(); }
    Button* guestButton() const { return _guestButton.get(); }

    void dispose() override;

protected:
    void createChildren() override;

private:
    platform::ImagePtr _picture;
    std::shared_ptr<platform::TextField> _txtBody;
    ButtonPtr _facebookButton;
    ButtonPtr _guestButton;
};

}  // namespace dromly
