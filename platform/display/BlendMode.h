#pragma once

namespace platform {

// How a drawn object is combined with what lies below it. Auto takes the
// parent's mode.
enum class BlendMode { Auto, Normal, None, Add, Multiply, Screen, Erase };

}  // namespace platform
