#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Point.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace dromly {

// The card a level house shows while it is touched: the level's number on an
// icy card, placed above the house (below it near the stage's top, shifted
// away from a side edge). It takes no touches.
//
// So far the card and its title stand: the stars, the board preview and the
// scores are not built yet.
class LevelToolTip : public platform::Sprite {
public:
    static inline const std::string LAYOUT_TEXTURE = "levelLayout";
    static inline const std::string SUPPORT_TEXTURE = "levelToolTip";
    static constexpr float ANCHOR_WIDTH = 30;
    static constexpr float ANCHOR_HEIGHT = 22;

    LevelToolTip();

    // Fills the card for the level and hangs it at the stage position.
    void update(int32_t levelNo, const platform::Point& position);
    // Off its parent, not disposed.
    void close();

    const std::shared_ptr<platform::TextField>& txtLevelNo() const { return _txtLevelNo; }
    const platform::ImagePtr& support() const { return _support; }
    const std::shared_ptr<platform::Quad>& anchor() const { return _anchor; }

private:
    void place(const platform::Point& position);
    platform::ImagePtr addImage(const std::string& texture, const std::string& layout);

    platform::ImagePtr _levelLayout;
    platform::ImagePtr _support;
    std::shared_ptr<platform::Quad> _anchor;
    std::shared_ptr<platform::TextField> _txtLevelNo;
};

using LevelToolTipPtr = std::shared_ptr<LevelToolTip>;

}  // namespace dromly
