#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace dromly {

// One goal on the level end panel: its icon, what was collected of it and a
// check or a cross that drops in with its sound.
class EndGoalItem : public platform::Sprite {
public:
    static inline const std::string COMPLETED_TEXTURE = "panels/goalCompleted";
    static inline const std::string FAILED_TEXTURE = "panels/goalFailed";
    static inline const std::string COMPLETED_SOUND = "taskComplete";
    static inline const std::string FAILED_SOUND = "taskFailed";

    EndGoalItem(int32_t index, std::string iconName, bool completed, std::string amountText);

    int32_t index() const { return _index; }
    const std::string& iconName() const { return _iconName; }
    bool completed() const { return _completed; }
    platform::Image* icon() const { return _icon.get(); }
    platform::Image* mark() const { return _mark.get(); }
    platform::TextField* txtAmount() const { return _txtAmount.get(); }

    // The mark grows in from twice its size, settles and sounds.
    void doMarkAnimation();
    void dispose() override;

private:
    int32_t _index = 0;
    std::string _iconName;
    bool _completed = false;
    platform::ImagePtr _icon;
    platform::ImagePtr _mark;
    std::shared_ptr<platform::TextField> _txtAmount;
};

}  // namespace dromly
