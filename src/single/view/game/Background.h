#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/value/Value.h"

namespace platform {
class Event;
}

namespace dromly {

// The snowy landscape behind the board of a level, chosen by level number.
// It covers the stage from its top-left corner: as tall as the stage, or
// wider and cut at the bottom where the stage is wider than the picture.
class Background : public platform::Sprite {
public:
    // The game data's BACKGROUNDS table: [{level: the last level of a
    // picture, bg: its number}], in order.
    static inline platform::Value BACKGROUNDS;

    // "back" and the number of the first entry reaching the level; "back1"
    // without a table or an entry.
    static std::string getBackgroundForLevel(int32_t level);

    Background();
    ~Background() override;

    platform::Image* image() const { return _image.get(); }
    void dispose() override;

private:
    void listen(bool add);
    void onStartGame(platform::Event& event);
    void onResize(platform::Event& event);
    void layout();

    std::shared_ptr<platform::Image> _image;
};

}  // namespace dromly
