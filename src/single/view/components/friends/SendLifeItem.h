#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "single/view/components/friends/FriendPickItem.h"

namespace dromly {

// A friend's row of the send-lives picker: picture, the receiver's line, the
// extra-life line, a life and the tick box. A faded row (the friend cannot
// receive a life now) counts as selected, cannot be ticked, ignores touches
// and tells why in a tooltip.
class SendLifeItem : public FriendPickItem {
public:
    static inline const std::string LAYOUT_KEY = "SendLifeItem";
    static inline const std::string SUPPORT_TEXTURE = "panels/sendLifeItem";
    static inline const std::string LIFE_TEXTURE = "bars/life";
    static inline constexpr double DISABLED_SUPPORT_ALPHA = 0.7;
    static inline constexpr int TOOLTIP_WIDTH = 500;
    static inline constexpr float TOOLTIP_OFFSET_Y = -200;

    explicit SendLifeItem(std::shared_ptr<FriendVO> friendVO);

    bool disabled() const { return _disabled; }
    void setDisabled(bool disabled);
    // A faded row reads as selected and keeps its tick as it is.
    bool isSelected() const override;
    void setIsSelected(bool selected) override;
    bool isPicked() const override { return !_disabled && FriendPickItem::isSelected(); }

    const platform::ImagePtr& life() const { return _life; }
    const platform::TextFieldPtr& txtReceiver() const { return _txtReceiver; }

    void dispose() override;

protected:
    bool takesTouches() const override { return !_disabled; }

private:
    platform::TextFieldPtr _txtReceiver;
    platform::TextFieldPtr _txtExtraLife;
    platform::ImagePtr _life;
    bool _disabled = false;
};

using SendLifeItemPtr = std::shared_ptr<SendLifeItem>;

}  // namespace dromly
