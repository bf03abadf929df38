/*
 * Pairs a printable label with a probe for each piece of class-wide state that a run can leave
 * filled. Building the list reads none of that state; a probe looks at its slot at the moment it
 * is called. The probes capture nothing, so one list can be made before a run and asked again
 * during it and after its end. A loop over the list can then print the label of whichever slot
 * still answers true.
 */
#pragma once

#include <functional>
#include <vector>

#include "core/managers/PopUpManager.h"
#include "core/service/ServiceCaller.h"
#include "core/ui/Button.h"
#include "core/ui/CustomCursor.h"
#include "core/ui/Panel.h"
#include "core/ui/ToolTip.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/OnScreenLogger.h"
#include "core/utils/ViewUtil.h"
#include "single/board/managers/FinalManager.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/registry/GameFieldView.h"
#include "single/board/runtime/EffectLayers.h"
#include "single/managers/AppleSignInManager.h"
#include "single/managers/PushNotificationsManager.h"
#include "single/view/bars/GoalsBar.h"
#include "single/view/game/effects/GameBoardEffects.h"

namespace dromly::testing {

// One class-wide slot that holds an object of a run, and whether it holds
// one now.
struct ClassWideSlot {
    // Text for messages only, so it need not be a C++ name, as "LogUtil remote post" shows. The
    // pointer is not owned: the entries below give string literals, which outlive any copy of the
    // slot.
    const char* name;
    std::function<bool()> holds;
};

// Every class-wide slot that holds an object of a run: the shell, the
// locator, the game screen or a first use fills it, and none may hold
// anything once the shell is gone.
inline std::vector<ClassWideSlot> classWideSlots() {
    // The probe follows the kind of slot. effects() and getGoalsBar() return references, which
    // cannot be compared with null, so the pointer form of dynamic_cast asks whether the object
    // there is the drawn class; any other type gives null and counts as empty. A slot added
    // elsewhere needs its own entry here, or a check over this list passes it by.
    return {
        {"AlignUtil::TWEENER", [] { return AlignUtil::TWEENER != nullptr; }},
        {"ViewUtil::JUGGLER", [] { return ViewUtil::JUGGLER != nullptr; }},
        {"Panel::ASSETS_MANAGER", [] { return Panel::ASSETS_MANAGER != nullptr; }},
        {"CustomCursor::CURSORS_LAYER", [] { return CustomCursor::CURSORS_LAYER != nullptr; }},
        {"CustomCursor::REGISTRY", [] { return !CustomCursor::REGISTRY.empty(); }},
        {"Button::DEFAULT_SOUNDS_MANAGER", [] { return bool(Button::DEFAULT_SOUNDS_MANAGER); }},
        {"PopUpManager::SOUNDS_MANAGER", [] { return bool(PopUpManager::SOUNDS_MANAGER); }},
        {"ToolTip::DEFAULT_PARENT", [] { return !ToolTip::DEFAULT_PARENT.expired(); }},
        {"ServiceCaller::httpClient", [] { return ServiceCaller::httpClient() != nullptr; }},
        {"LogUtil remote post", [] { return LogUtil::hasRemotePost(); }},
        {"GameBoardManager drawn effects",
         [] { return dynamic_cast<GameBoardEffects*>(&GameBoardManager::effects()) != nullptr; }},
        {"FinalManager::REPORT_STATS_DATA", [] { return bool(FinalManager::REPORT_STATS_DATA); }},
        {"GoalManager goals bar",
         [] { return dynamic_cast<GoalsBar*>(&GoalManager::getGoalsBar()) != nullptr; }},
        {"EffectLayers::gameDebrisLayer", [] { return EffectLayers::gameDebrisLayer != nullptr; }},
        {"EffectLayers::gameOverlayLayer", [] { return EffectLayers::gameOverlayLayer != nullptr; }},
        {"GameFieldView board", [] { return !GameFieldView::objects().empty(); }},
        {"PushNotificationsManager instance", [] { return PushNotificationsManager::hasInstance(); }},
        {"AppleSignInManager instance", [] { return AppleSignInManager::hasInstance(); }},
    };
}

}  // namespace dromly::testing
