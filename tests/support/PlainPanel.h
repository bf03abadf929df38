#pragma once

#include <functional>
#include <memory>

#include "core/ui/Panel.h"
#include "platform/display/Quad.h"
#include "platform/value/Value.h"

namespace dromly::testing {

// A panel of a given size that announces its content as soon as it is
// asked for it, and remembers the input it was given. `whenMade`, when set,
// runs as the pop-up manager makes it (before it is placed or counted).
class PlainPanel : public Panel {
public:
    static inline std::function<void()> whenMade;

    explicit PlainPanel(float width = 300, float height = 200) {
        addChild(std::make_shared<platform::Quad>(width, height, 0x3366cc));
        if (whenMade)
            whenMade();
    }

    platform::Value given;

protected:
    void createChildren() override {
        given = initObj;
        announceContentReady();
    }
};

}  // namespace dromly::testing
