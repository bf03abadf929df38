#pragma once

namespace platform {

// Hover: a mouse pointer over an object with no button pressed. A touch
// that does not move while another one does is stationary.
enum class TouchPhase { Hover, Began, Moved, Stationary, Ended };

}  // namespace platform
