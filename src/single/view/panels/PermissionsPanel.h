#pragma once

#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "core/ui/Panel.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

namespace dromly {

// Asks for the social network's permission to publish, named by the input
// text, which it hands on unchanged; the request only reaches a hosting web
// page, so on a phone the button simply closes the panel.
class PermissionsPanel : public Panel {
public:
    static inline const std::string LAYOUT_KEY = "PermissionsPanel";
    static inline const std::string PICTURE_TEXTURE = "panels/shareGamePicture";
    static inline const std::string REQUEST_TEXTURE = "panels/shareButton";

    platform::TextField* txtBody() const { return _txtBody.get(); }
    Button* requestButton() const { return _requestButton.get(); }

    void dispose() override;

protected:
    void createChildren() override;

private:
    void onRequest();

    std::shared_ptr<platform::TextField> _txtBody;
    platform::ImagePtr _picture;
    ButtonPtr _requestButton;
};

}  // namespace dromly
