/*
 * Fills the pause alert's frame with a title, up to two pictures and a button whose tap goes
 * through closeAndResume.
 */
#include "single/view/alerts/PausedGameAlert.h"

#include "core/managers/LayoutManager.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

void PausedGameAlert::createChildren() {
    createFrame();
    _title = lang("alert_paused_title");
    // A puff whose picture cannot be made is skipped, and the alert opens without it.
    for (const char* puff : {"puff1", "puff2"})
        if (auto picture = PanelParts::image(*this, std::string("panels/") + puff, "", layoutName()))
            LayoutManager::position(picture.get(), key(puff));
    _resumeButton = addButton("panels/resumeButton", lang("button_resume"), key("resumeButton"),
                              [this] { closeAndResume(); });
    SystemAlert::createChildren();
}

}  // namespace dromly
