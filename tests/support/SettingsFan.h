#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/managers/AssetsManager.h"
#include "core/managers/LayoutManager.h"
#include "platform/display/Point.h"
#include "single/Context.h"
#include "single/view/panels/SettingsPanel2.h"

namespace dromly::testing {

// Where a button of the settings fan stands once the fan is open: the centre
// of its layout place, lowered by `lowered` (the game screen's small fan).
inline platform::Point fanButtonPlace(const std::string& layout, const std::string& texture,
                                      float lowered = 0) {
    const platform::Value* place = LayoutManager::ask(SettingsPanel2::LAYOUT_KEY + "." + layout);
    const platform::TexturePtr skin = Context::assetsManager().getTexture(texture);
    EXPECT_TRUE(place && skin) << layout;
    if (!place || !skin)
        return {};
    return {LayoutManager::number((*place)["x"]) + skin->width() / 2,
            LayoutManager::number((*place)["y"]) + skin->height() / 2 + lowered};
}

}  // namespace dromly::testing
