/*
 * Evaluates skeleton data at playback time: poses become matrices, names are looked up and tracks
 * are read at a fractional frame. A number track is interpolated between the two keys around the
 * frame, while a texture track holds its last key. Nothing here changes the data, so no order of
 * calls is needed.
 */
#include "platform/anim/SkeletonData.h"

#include <cmath>
#include <numbers>

#include "platform/tween/Easing.h"

namespace platform {
namespace {

// Step gives 0 for the whole span, so the value stays at the earlier key until the later key's
// frame is reached.
double shaped(SkeletonData::Curve curve, double progress) {
    switch (curve) {
        case SkeletonData::Curve::EaseIn:
            return Easing::quadIn(progress);
        case SkeletonData::Curve::EaseOut:
            return Easing::quadOut(progress);
        case SkeletonData::Curve::EaseInOut:
            return Easing::quadInOut(progress);
        case SkeletonData::Curve::Step:
            return 0;
        case SkeletonData::Curve::Linear:
            break;
    }
    return progress;
}

}  // namespace

// Scale works along the unrotated axes, then comes the turn, then the move. Rotation 90 with
// scaleX 2 makes the first two arguments about 0 and 2.
Matrix SkeletonData::Pose::matrix() const {
    double radians = rotation * std::numbers::pi / 180;
    float cos = static_cast<float>(std::cos(radians)), sin = static_cast<float>(std::sin(radians));
    return Matrix(cos * scaleX, sin * scaleX, -sin * scaleY, cos * scaleY, x, y);
}

const SkeletonData::Animation* SkeletonData::Armature::animation(const std::string& name) const {
    for (const Animation& a : animations) {
        if (a.name == name)
            return &a;
    }
    return nullptr;
}

const SkeletonData::Armature* SkeletonData::armature(const std::string& name) const {
    for (const Armature& a : _armatures) {
        if (a.name == name)
            return &a;
    }
    return nullptr;
}

double SkeletonData::sample(const std::vector<Key>& keys, double frame, double fallback) {
    if (keys.empty())
        return fallback;
    if (frame <= keys.front().frame)
        return keys.front().value;
    if (frame >= keys.back().frame)
        return keys.back().value;
    // The frame now lies strictly between the first and last key, so this scan stops before the
    // end. It also passes keys that share a frame, which keeps the divisor below above zero.
    size_t next = 1;
    while (keys[next].frame <= frame)
        ++next;
    const Key& from = keys[next - 1];
    const Key& to = keys[next];
    // Linear keys 10 at frame 0 and 30 at frame 20 give, at frame 5, progress 0.25 and the value
    // 15.
    double progress = (frame - from.frame) / (to.frame - from.frame);
    return from.value + (to.value - from.value) * shaped(to.curve, progress);
}

std::string SkeletonData::sampleTexture(const std::vector<TextureKey>& keys, double frame) {
    if (keys.empty())
        return "";
    size_t at = 0;
    while (at + 1 < keys.size() && keys[at + 1].frame <= frame)
        ++at;
    return keys[at].texture;
}

}  // namespace platform
