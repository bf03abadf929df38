#pragma once

#include <functional>

namespace platform {

// The system's mouse pointer. The window hands in how to show or hide it on
// its platform; without that the state is only kept.
class MousePointer {
public:
    using Apply = std::function<void(bool visible)>;

    static void hide() { setVisible(false); }
    static void show() { setVisible(true); }
    static bool visible() { return _visible; }
    static void setApply(Apply apply) {
        _apply = std::move(apply);
        if (_apply)
            _apply(_visible);
    }

private:
    static void setVisible(bool visible) {
        _visible = visible;
        if (_apply)
            _apply(visible);
    }

    static inline bool _visible = true;
    static inline Apply _apply;
};

}  // namespace platform
