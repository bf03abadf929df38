#pragma once

#include <memory>
#include <string>

#include "core/ui/Button.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace dromly {

class HelperVO;

// One gift the player may send from the gifts panel: the booster's icon in
// its light, its name and the send button, which opens the picker of the
// friends to send it to.
class GiftItem : public platform::Sprite {
public:
    static inline const std::string LAYOUT_KEY = "GiftItem";
    static inline const std::string LIGHT_TEXTURE = "panels/giftLight";
    static inline const std::string SEND_TEXTURE = "panels/sendButton";

    explicit GiftItem(std::shared_ptr<HelperVO> helper);

    const std::shared_ptr<HelperVO>& helper() const { return _helper; }
    const std::string& name() const;
    Button* sendButton() const { return _sendButton.get(); }
    platform::TextField* txtHelper() const { return _txtHelper.get(); }

    // Lives go to the send-lives picker, every other gift to the friends
    // picker in its gift mode; the gifts panel stays open beneath either.
    void onSend();

    void dispose() override;

private:
    std::shared_ptr<HelperVO> _helper;
    platform::ImagePtr _light;
    platform::ImagePtr _icon;
    std::shared_ptr<platform::TextField> _txtHelper;
    ButtonPtr _sendButton;
};

}  // namespace dromly
