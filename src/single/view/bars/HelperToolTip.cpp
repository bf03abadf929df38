/*
 * Fills and places the box that describes a booster. update writes the texts for the given booster
 * and then hangs the box from a point in the parent's space, sliding the anchor along the box when
 * the stage is short of room. The box should therefore be added to its parent before update is
 * called, since the room is measured through that parent.
 */
#include "single/view/bars/HelperToolTip.h"

#include <algorithm>

#include "core/managers/LangManager.h"
#include "core/utils/AlignUtil.h"
#include "single/Context.h"
#include "single/model/HelpersModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string WHO = "HelperToolTip";

std::string key(const std::string& part) {
    return HelperToolTip::LAYOUT_KEY + "." + part;
}

// The boosters that add something say how much in their description.
const platform::Value* amountParam(const std::string& helper) {
    // Only these two boosters carry an amount, stored in their params under the booster's own
    // name. For others, or when the entry is missing, null makes writeTexts ask for the
    // description without a parameter.
    const std::string* param = helper == HelpersModel::EXTRA_TIME    ? &HelpersModel::EXTRA_TIME
                               : helper == HelpersModel::EXTRA_MOVES ? &HelpersModel::EXTRA_MOVES
                                                                     : nullptr;
    HelpersModel::HelperPtr record = param ? Context::helpersModel().getHelper(helper) : nullptr;
    if (!record || !record->params().is_object() || !record->params().contains(*param))
        return nullptr;
    return &record->params()[*param];
}

}  // namespace

HelperToolTip::HelperToolTip() {
    setTouchable(false);
    _support = PanelParts::image(*this, SUPPORT_TEXTURE, key("support"), WHO);
    // Only the anchor's place counts: the box is the picture the player sees.
    _pointer = PanelParts::image(*this, POINTER_TEXTURE, key("pointer"), WHO);
    if (_pointer) {
        // The pivot in the middle of the top edge makes the x set in place() the pointer's centre
        // line.
        _pointer->setPivotX(_pointer->width() / 2);
        _pointer->setPivotY(0);
        _pointer->setVisible(false);
    }
    _txtTitle = PanelParts::text(*this, key("txtTitle"), "");
    _txtBody = PanelParts::text(*this, key("txtBody"), "");
}

void HelperToolTip::update(const std::string& helper, const platform::Point& point) {
    setTexts(helper);
    place(point);
}

void HelperToolTip::setTexts(const std::string& helper) {
    _helper = helper;
    writeTexts(*_txtTitle, *_txtBody, helper);
}

void HelperToolTip::writeTexts(platform::TextField& title, platform::TextField& body,
                               const std::string& helper) {
    const LangManager& lang = Context::langManager();
    title.setText(lang.getLang("helper_" + helper));
    const platform::Value* amount = amountParam(helper);
    body.setText(amount ? lang.getLang("helper_" + helper + "_descr", *amount)
                        : lang.getLang("helper_" + helper + "_descr"));
}

// A box 200 wide needs 170 units right of the default anchor at 30. With 100 of room the anchor
// moves to 30 + 70 = 100, leaving exactly 100 to its right. With 10 of room it would be 190, but a
// support of 200 stops it at 173.
float HelperToolTip::pointerX(float width, float supportWidth, float room) {
    float x = POINTER_X;
    if (room < width - POINTER_X)
        x = POINTER_X + (width - POINTER_X - room);
    return std::min(x, supportWidth - POINTER_RIGHT_MARGIN);
}

void HelperToolTip::place(const platform::Point& point) {
    const float distance = static_cast<float>(PanelParts::number(key("distance"), 0));
    // The room is measured on the stage, so the point is converted first; without a parent it is
    // taken as a stage position already.
    const platform::Point anchor = parent() ? parent()->localToGlobal(point) : point;
    const float room = float(AlignUtil::STAGE_WIDTH) - anchor.x;
    const float supportWidth = _support ? _support->width() : width();
    platform::Point pivot{pointerX(width(), supportWidth, room), 0};
    if (_pointer) {
        _pointer->setX(pivot.x);
        pivot.y = _pointer->y();
    }
    // The pivot is the anchor, so setting x and y below puts the anchor, not the box's corner, at
    // the point.
    setPivotX(pivot.x);
    setPivotY(pivot.y);
    setX(point.x);
    setY(point.y + distance);
    // When the anchor has hit its right limit the box may still overrun the edge, which this last
    // step corrects.
    AlignUtil::keepOnScreen(this);
}

void HelperToolTip::clear() {
    _helper.clear();
    removeFromParent();
}

void HelperToolTip::dispose() {
    if (disposed())
        return;
    _support.reset();
    _pointer.reset();
    _txtTitle.reset();
    _txtBody.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly
