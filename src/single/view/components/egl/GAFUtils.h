#pragma once

#include <memory>
#include <string>

#include "platform/anim/GAFClip.h"
#include "platform/display/DisplayObject.h"

namespace dromly {

// Small helpers over the clips of the animation bundles, whose frames the
// game counts from 1.
class GAFUtils {
public:
    // The child of that name; none when there is no clip or no such child.
    static platform::DisplayObjectPtr getGAFElement(const platform::GAFClip* clip, const std::string& name);
    // Shows the frame, counted from 1: 0 or less shows the first, a number
    // beyond the last shows the last.
    static void showFrame(platform::GAFClip& clip, int frame);
    // The frame shown, counted from 1.
    static int shownFrame(const platform::GAFClip& clip) { return clip.currentFrame() + 1; }
};

}  // namespace dromly
