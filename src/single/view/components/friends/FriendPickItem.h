#pragma once

#include <memory>
#include <string>

#include "core/ui/TapFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace platform {
class TouchEvent;
}  // namespace platform

namespace dromly {

class Button;
class FriendVO;

// A friend as a picker shows one: a background, the friend's picture and a
// tick box. A tap anywhere on it flips the tick (the box takes no touches of
// its own), plays "selection" and sends "change" on the row; a touch that
// moved further than TOUCH_THRESHOLD was a drag of the list and flips nothing.
class FriendPickItem : public platform::Sprite {
public:
    static inline constexpr int TOUCH_THRESHOLD = 16;
    static inline const std::string PHOTO_PLACEHOLDER = "anonymous";
    static inline const std::string UNCHECKED_TEXTURE = "panels/uncheckedBoxBlank";
    static inline const std::string CHECKED_TEXTURE = "panels/checkedBox";
    static inline const std::string SELECTION_SOUND = "selection";

    const std::shared_ptr<FriendVO>& friendVO() const { return _friendVO; }
    const std::string& username() const;
    const std::string& userId() const;
    // The tick; writing it sends no "change".
    virtual bool isSelected() const;
    virtual void setIsSelected(bool selected);
    // Ticked, and the friend can be sent to.
    virtual bool isPicked() const { return isSelected(); }

    const std::shared_ptr<Button>& selectedButton() const { return _selectedButton; }
    const platform::ImagePtr& support() const { return _support; }
    const platform::ImagePtr& photo() const { return _photo; }

    void dispose() override;

protected:
    FriendPickItem(std::shared_ptr<FriendVO> friendVO, std::string who);

    // Each of these adds its part on top of the ones before.
    void createSupport(const std::string& texture);
    // The placeholder shrunk into the rectangle at the key and centred; the
    // friend's picture replaces it at that size once loaded.
    void createPhoto(const std::string& holderKey);
    void createCheckBox(const std::string& layoutKey);
    // The first name and the initial of the last, cased by the game's language.
    std::string shortName() const;
    // A row that cannot be picked ignores every touch.
    virtual bool takesTouches() const { return true; }

    const std::string& who() const { return _who; }

private:
    void onTouch(platform::TouchEvent& event);

    std::shared_ptr<FriendVO> _friendVO;
    std::string _who;
    platform::ImagePtr _support;
    platform::ImagePtr _photo;
    std::shared_ptr<Button> _selectedButton;
    TapFilter _tap{TOUCH_THRESHOLD};
};

}  // namespace dromly
