/*
 * Builds the bubble once and refills it for each booster: update() writes the texts, moves the
 * bubble and, where the unlock text exists, switches between the booster's description and its
 * unlock level. That text is made on mobile only, so its presence decides whether locking is
 * considered at all.
 */
#include "single/view/components/BoosterToolTip.h"

#include "core/managers/LangManager.h"
#include "platform/display/ColorMatrixFilter.h"
#include "single/Context.h"
#include "single/model/HelpersModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/bars/HelperToolTip.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

std::string key(const std::string& part) {
    return BoosterToolTip::LAYOUT_KEY + "." + part;
}

}  // namespace

BoosterToolTip::BoosterToolTip() {
    createChildren();
}

void BoosterToolTip::createChildren() {
    _support = PanelParts::image(*this, SUPPORT_TEXTURE, SUPPORT_KEY, LAYOUT_KEY);
    _txtTitle = PanelParts::text(*this, key("txtTitle"), " ");
    _txtBody = PanelParts::text(*this, key("txtBody"), " ");
    if (Context::isMobile())
        _txtUnlock = PanelParts::text(*this, key("txtUnlock"), " ");
    if (_support) {
        setPivotX(_support->width() / 2);
        setPivotY(_support->height());
    }
    setTouchable(false);
}

void BoosterToolTip::update(const std::string& helper, const platform::Point& point) {
    HelperToolTip::writeTexts(*_txtTitle, *_txtBody, helper);
    setX(point.x);
    setY(point.y);
    if (!_txtUnlock)
        return;
    const HelpersModel::HelperPtr record = Context::helpersModel().getHelper(helper);
    // The required level itself counts as unlocked: with a minimum of 12, a next level of 11 is
    // locked and 12 is not. A helper without a record is treated as unlocked.
    const bool locked = record && Context::userModel().nextLevel() < record->minLevel();
    if (_support) {
        // Stays null for an unlocked booster, which clears the grey left by a locked one shown
        // before.
        platform::ColorMatrixFilterPtr grey;
        if (locked) {
            grey = std::make_shared<platform::ColorMatrixFilter>();
            grey->adjustSaturation(-1);
        }
        _support->setFilter(grey);
    }
    if (locked)
        _txtUnlock->setText(Context::langManager().getLang("tooltip_unlockHelper", record->minLevel()));
    _txtUnlock->setVisible(locked);
    _txtBody->setVisible(!locked);
}

void BoosterToolTip::dispose() {
    if (disposed())
        return;
    // The children are disposed of here, so the pointers to them are dropped and the accessors
    // return null afterwards.
    removeChildren(0, -1, true);
    _support.reset();
    _txtTitle.reset();
    _txtBody.reset();
    _txtUnlock.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly
