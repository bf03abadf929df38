/*
 * Holds the changes that turn a campaign panel into one of the end-game loop. The functions keep
 * no state of their own: they work on the panel they are given and hand back the parts they make,
 * for the caller to hold. The picture takes its place and size from the one it replaces, the
 * thermometer from the panel's support, and the title's total from the loop model.
 */
#include "single/view/panels/LoopPanelParts.h"

#include <algorithm>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/ui/Panel.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "single/Context.h"
#include "single/model/EndGameLoopModel.h"
#include "single/view/components/HighScores.h"
#include "single/view/components/egl/GAFUtils.h"
#include "single/view/components/egl/ThermometerEGL.h"

namespace dromly {

std::shared_ptr<platform::GAFClip> LoopPanelParts::replacePicture(Panel& panel, HighScores* strip,
                                                                  platform::Image* picture, int frame) {
    // Out of the panel too, so that its width never counts in the panel's
    // place on the stage.
    if (strip) {
        strip->setX(0);
        strip->setVisible(false);
        strip->removeFromParent();
    }
    auto clip = Context::assetsManager().createGAFAnimation(PICTURES_CLIP, BUNDLE);
    // The strip is already gone by now, but the old picture is still visible and stays so when the
    // clip is missing.
    if (!clip) {
        LogUtil::log("LoopPanelParts", "missing animation", PICTURES_CLIP);
        return nullptr;
    }
    GAFUtils::showFrame(*clip, frame);
    clip->setTouchable(false);
    if (picture) {
        picture->setVisible(false);
        clip->setX(picture->x());
        clip->setY(picture->y());
        clip->setWidth(picture->width());
        clip->setHeight(picture->height());
        // The hidden picture remains a child, so its index is still valid and gives the clip the
        // same depth among the panel's parts.
        panel.addChildAt(clip, panel.getChildIndex(picture));
    } else {
        panel.addChild(clip);
    }
    return clip;
}

std::shared_ptr<ThermometerEGL> LoopPanelParts::hangThermometer(Panel& panel) {
    auto thermometer = std::make_shared<ThermometerEGL>();
    // Without a support the thermometer is still added, at its default position.
    if (platform::DisplayObject* support = panel.support()) {
        thermometer->setX(support->x());
        thermometer->setY(support->y() + support->height());
    }
    panel.addChild(thermometer);
    return thermometer;
}

void LoopPanelParts::keepOnTheStage(Panel& panel) {
    const auto width = static_cast<float>(AlignUtil::STAGE_WIDTH);
    const auto height = static_cast<float>(AlignUtil::STAGE_HEIGHT);
    platform::Rectangle box = panel.getBounds(nullptr);
    // The tighter side decides, and 1 caps it so that a panel is never enlarged: a box 1250 wide
    // on a stage of 1000 gives 0.8.
    const float shrink = std::min({1.f, width / box.width, height / box.height});
    if (shrink < 1) {
        panel.setScale(panel.scaleX() * shrink);
        // Scaling changes the box, so it is measured again before the edges are checked.
        box = panel.getBounds(nullptr);
    }
    if (box.right() > width)
        panel.setX(panel.x() - (box.right() - width));
    else if (box.x < 0)
        panel.setX(panel.x() - box.x);
    if (box.bottom() > height)
        panel.setY(panel.y() - (box.bottom() - height));
    else if (box.y < 0)
        panel.setY(panel.y() - box.y);
}

void LoopPanelParts::writeTitle(platform::TextField* title, const std::string& key, int32_t position) {
    if (!title)
        return;
    const int32_t size = Context::endGameLoopModel().totalLevels();
    title->setText(Context::langManager().getLang(key, LangManager::Arguments{position, size}));
}

}  // namespace dromly
