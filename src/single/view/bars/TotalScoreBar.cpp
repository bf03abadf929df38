/*
 * Shows the user model's overall score with separators and keeps it current: the constructor
 * builds the picture and texts, subscribes to user data changes and fills in the number, each
 * change writes it afresh, and dispose() ends the subscription.
 */
#include "single/view/bars/TotalScoreBar.h"

#include <string>

#include "core/managers/LangManager.h"
#include "core/utils/StringUtil.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/UserEvent.h"
#include "single/model/UserModel.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string LAYOUT_KEY = "TotalScoreBar";

}  // namespace

TotalScoreBar::TotalScoreBar() {
    PanelParts::image(*this, "bars/totalScoreBar", LAYOUT_KEY + ".totalScoreBar", LAYOUT_KEY);
    // Kept and created before the subscription and the first refresh(), since both lead to a write
    // to this field.
    _txtTotalScore = PanelParts::text(*this, LAYOUT_KEY + ".txtTotalScore", "");
    PanelParts::text(*this, LAYOUT_KEY + ".lblTotalScore",
                     Context::langManager().getLang("totalScore_label"));
    Context::dispatcher()->addEventListener(UserEvent::USER_DATA_CHANGE, this, &TotalScoreBar::onUserData);
    refresh();
}

void TotalScoreBar::dispose() {
    // With no dispatcher left there is nothing to unsubscribe from, and the sprite is still
    // disposed of.
    if (auto* bus = Context::dispatcher())
        bus->removeEventListener(UserEvent::USER_DATA_CHANGE, this, &TotalScoreBar::onUserData);
    platform::Sprite::dispose();
}

void TotalScoreBar::onUserData(platform::Event&) {
    refresh();
}

void TotalScoreBar::refresh() {
    _txtTotalScore->setText(StringUtil::wholeNumberWithSeparators(Context::userModel().getOverallScore()));
}

}  // namespace dromly
