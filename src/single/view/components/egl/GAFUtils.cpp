/*
 * Finds named parts of a clip and turns frame numbers counted from 1 into the clip's own, counted
 * from 0.
 */
#include "single/view/components/egl/GAFUtils.h"

#include <algorithm>

#include "platform/display/TextField.h"

namespace dromly {

platform::DisplayObjectPtr GAFUtils::getGAFElement(const platform::GAFClip* clip, const std::string& name) {
    if (!clip)
        return nullptr;
    // Nested clips win over text fields, and both over plain children of the same name.
    if (auto nested = clip->nestedClip(name))
        return nested;
    if (auto text = clip->textField(name))
        return text;
    platform::DisplayObject* child = clip->getChildByName(name);
    return child ? child->sharedFromThis() : nullptr;
}

void GAFUtils::showFrame(platform::GAFClip& clip, int frame) {
    // The inner max keeps the upper bound at 0 for a clip without frames, as clamp needs bounds in
    // order.
    clip.gotoAndStop(std::clamp(frame - 1, 0, std::max(0, clip.numFrames() - 1)));
}

}  // namespace dromly
