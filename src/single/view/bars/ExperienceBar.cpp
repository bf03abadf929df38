/*
 * Puts the experience bar together from its layout entries and keeps it in step with the user
 * model. The constructor places the pictures, the meter and the labels, subscribes to
 * USER_DATA_CHANGE and refreshes once; after that the event runs the same refresh, which rereads
 * level and points. Two static functions turn the model's threshold table into the meter's
 * fraction and the tooltip's missing points. dispose ends the subscription before the sprite
 * itself goes.
 */
#include "single/view/bars/ExperienceBar.h"

#include <algorithm>

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/UserEvent.h"
#include "single/model/UserModel.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string LAYOUT_KEY = "ExperienceBar";

}  // namespace

ExperienceBar::ExperienceBar() {
    PanelParts::image(*this, "bars/experienceBar", LAYOUT_KEY + ".experienceBar", LAYOUT_KEY);
    _xpProgress =
        std::make_shared<LinearProgress>(PanelParts::texture("bars/experienceProgress", LAYOUT_KEY),
                                         PanelParts::texture("bars/experienceMeter", LAYOUT_KEY),
                                         LayoutManager::askPoint(LAYOUT_KEY + ".xpProgress.meterPos"));
    LayoutManager::apply(_xpProgress.get(), LAYOUT_KEY + ".xpProgress");
    addChild(_xpProgress);
    PanelParts::image(*this, "bars/experienceLevel", LAYOUT_KEY + ".xpStar", LAYOUT_KEY);
    _txtLevel = PanelParts::text(*this, LAYOUT_KEY + ".txtLevel", "");
    _txtPoints = PanelParts::text(*this, LAYOUT_KEY + ".txtPoints", "");
    _txtLevel->setTouchable(false);
    _txtPoints->setTouchable(false);
    // The tooltip gets a function instead of a finished text, because the number in it changes
    // with the player's points.
    if (!Context::isMobile())
        Context::popUpManager().assignToolTip(ToolTip::TextFunction(&ExperienceBar::missingPointsText),
                                              _xpProgress);
    Context::dispatcher()->addEventListener(UserEvent::USER_DATA_CHANGE, this, &ExperienceBar::onUserData);
    refresh();
}

void ExperienceBar::dispose() {
    if (auto* bus = Context::dispatcher())
        bus->removeEventListener(UserEvent::USER_DATA_CHANGE, this, &ExperienceBar::onUserData);
    platform::Sprite::dispose();
}

// The player at level L has at least the points of row L - 1 and fewer than
// those of row L, so those two rows bound the step the meter shows.
std::optional<double> ExperienceBar::progressOfLevel(int32_t xpLevel, int32_t points) {
    const std::optional<int32_t> threshold = UserModel::experienceThreshold(xpLevel);
    if (!threshold || *threshold == 0)
        return std::nullopt;
    // A missing row below counts as zero points, so the lowest step is measured from nothing.
    const int32_t floor = UserModel::experienceThreshold(xpLevel - 1).value_or(0);
    // Rows that do not rise would make the divisor below zero or negative.
    if (*threshold <= floor)
        return std::nullopt;
    // With 100 points in the row below and 250 in this one, 160 points give 60 / 150 = 0.4. Points
    // outside the step are held at 0 or 1.
    return std::clamp(static_cast<double>(points - floor) / (*threshold - floor), 0.0, 1.0);
}

std::string ExperienceBar::missingPointsText() {
    const UserModel& user = Context::userModel();
    const std::optional<int32_t> threshold = UserModel::experienceThreshold(user.xpLevel());
    if (!threshold || *threshold == 0)
        return {};
    // Points already past the threshold read as 0 missing, not as a negative number.
    return Context::langManager().getLang("tooltip_xpPoints", std::max(0, *threshold - user.points()));
}

void ExperienceBar::onUserData(platform::Event&) {
    refresh();
}

void ExperienceBar::refresh() {
    const UserModel& user = Context::userModel();
    _txtLevel->setText(std::to_string(user.xpLevel()));
    _txtPoints->setText(std::to_string(user.points()));
    if (Context::isMobile())
        return;
    // Without a step the meter keeps the value it had.
    if (std::optional<double> progress = progressOfLevel(user.xpLevel(), user.points()))
        _xpProgress->setValue(*progress);
}

}  // namespace dromly
