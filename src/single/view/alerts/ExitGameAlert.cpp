/*
 * Builds the question asked before a level is left and wires its two answers into GameAlert: the
 * resume button goes to closeAndResume, the exit button to closeAndEnd with END_EXIT. The texts
 * and buttons are set before SystemAlert::createChildren runs.
 */
#include "single/view/alerts/ExitGameAlert.h"

#include "single/model/GameModel.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

void ExitGameAlert::createChildren() {
    createFrame();
    setIcon("panels/sadPuffs");
    _title = lang("alert_exit_title");
    _message = lang("alert_exit_body");
    _heart = PanelParts::image(*this, "heartMinus1", key("heart"), layoutName());
    _resumeButton = addButton("panels/resumeButton", lang("button_return"), key("resumeButton"),
                              [this] { closeAndResume(); });
    _exitButton = addButton("panels/cancelButton", lang("button_exit"), key("exitButton"),
                            [this] { closeAndEnd(GameModel::END_EXIT); });
    SystemAlert::createChildren();
}

void ExitGameAlert::dispose() {
    // The pointer is emptied below, so a repeated dispose skips the heart.
    if (_heart)
        _heart->dispose();
    _heart.reset();
    SystemAlert::dispose();
}

}  // namespace dromly
