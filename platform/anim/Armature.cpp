/*
 * Plays skeletal animations by turning a clock, counted in animation frames, into bone matrices
 * and slot pictures. Construction makes one holder sprite per slot; play() picks an animation and
 * rewinds, and advanceTime() moves the clock, and both end in pose(). That step rebuilds the
 * skeleton from its rest pose plus the sampled tracks, then hands each slot's matrix, alpha and
 * texture to its holder. Slot views and bone matrices are matched to the skeleton data by index,
 * so their order must stay the same.
 */
#include "platform/anim/Armature.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace platform {
namespace {

// Times are sums of 1/60 s steps; the slack keeps a step that lands on an
// animation's end, or a round's, from falling a hair short of it.
constexpr double FRAME_SLACK = 1e-6;

}  // namespace

// The armature is kept by address while data is kept by shared pointer, so it must be a part of
// that same data to stay valid. Holders are added in slot order, which makes that the drawing
// order. The closing pose() shows the rest pose, as no animation is chosen yet.
Armature::Armature(SkeletonDataPtr data, const SkeletonData::Armature& armature, TextureAtlasPtr atlas)
    : _data(std::move(data)),
      _armature(&armature),
      _atlas(std::move(atlas)),
      _boneWorld(armature.bones.size()) {
    for (const SkeletonData::Slot& slot : _armature->slots) {
        SlotView view;
        view.holder = std::make_shared<Sprite>();
        view.holder->setName(slot.name);
        addChild(view.holder);
        _slots.push_back(std::move(view));
    }
    pose();
}

std::vector<std::string> Armature::animationNames() const {
    std::vector<std::string> names;
    for (const auto& a : _armature->animations)
        names.push_back(a.name);
    return names;
}

// Starts from frame 0, even if the same animation is running. A negative times takes the
// animation's own loop count, and 0 repeats without end, since advanceTime() only finishes a
// positive count. An unknown name returns false and leaves the current animation running.
bool Armature::play(const std::string& animation, int times) {
    const SkeletonData::Animation* found = _armature->animation(animation);
    if (!found)
        return false;
    _animation = found;
    _times = times < 0 ? found->loop : times;
    _time = 0;
    _playing = true;
    _complete = false;
    pose();
    return true;
}

void Armature::setTimeScale(double scale) {
    // A negative, infinite or NaN scale is ignored and the old one stays. Zero is accepted and
    // freezes the animation, because advanceTime() then gets no frames to add.
    if (scale >= 0 && std::isfinite(scale))
        _timeScale = scale;
}

// Gives the bone's matrix in the armature's space as of the last pose; an unknown name gives a
// default Matrix.
Matrix Armature::boneMatrix(const std::string& bone) const {
    for (size_t i = 0; i < _armature->bones.size(); ++i) {
        if (_armature->bones[i].name == bone)
            return _boneWorld[i];
    }
    return Matrix();
}

// The image stays owned by its slot. Null means an unknown slot or one that has not shown a
// texture yet; a slot whose texture was taken away still returns its hidden image.
Image* Armature::slotImage(const std::string& slot) const {
    for (size_t i = 0; i < _armature->slots.size(); ++i) {
        if (_armature->slots[i].name == slot)
            return _slots[i].image.get();
    }
    return nullptr;
}

void Armature::advanceTime(double seconds) {
    // Seconds become animation frames: 1/60 s at scale 1 and a rate of 30 is half a frame.
    double frames = seconds * _timeScale * _data->frameRate();
    // Written as !(frames > 0) so that NaN is turned away along with zero and negative steps.
    if (!_playing || !_animation || disposed() || !(frames > 0) || !std::isfinite(frames))
        return;
    _time += frames;
    // Two rounds of a 20-frame animation end at 40; the time is then set to exactly 40, dropping
    // any overshoot.
    bool ended = _times > 0 && _time + FRAME_SLACK >= _times * _animation->duration;
    if (ended) {
        _time = _times * _animation->duration;
        _playing = false;
        _complete = true;
    }
    pose();
    // Sent last, with the flags and pose settled, so a listener may call play() without its new
    // state being overwritten here.
    if (ended)
        dispatchEventWith(Event::COMPLETE);
}

void Armature::pose() {
    const double duration = _animation ? _animation->duration : 1;
    // Time wraps into one round: 45 in a 20-frame animation is frame 5. A finished animation holds
    // at its duration, where the wrap would throw it back to frame 0. Slack is added before the
    // wrap, so a time just short of 40 counts as a new round, and the lower bound stops its
    // removal from giving a negative frame.
    _frame = _complete ? duration : std::max(0.0, std::fmod(_time + FRAME_SLACK, duration) - FRAME_SLACK);
    // Each pose starts from copies of the rest values, so track offsets never pile up from frame
    // to frame.
    std::vector<SkeletonData::Pose> bones;
    for (const auto& bone : _armature->bones)
        bones.push_back(bone.rest);
    std::vector<float> alphas;
    std::vector<std::string> textures;
    for (const auto& slot : _armature->slots) {
        alphas.push_back(slot.alpha);
        textures.push_back(slot.texture);
    }
    if (_animation) {
        for (const auto& track : _animation->bones) {
            // Tracks are relative to rest: offsets are added and scales multiplied, so rest x 10
            // with a sample of 5 gives 15, and rest scale 2 with 0.5 gives 1. The fallbacks 0 and
            // 1 leave the rest value alone.
            SkeletonData::Pose& p = bones[static_cast<size_t>(track.bone)];
            p.x += static_cast<float>(SkeletonData::sample(track.x, _frame, 0));
            p.y += static_cast<float>(SkeletonData::sample(track.y, _frame, 0));
            p.rotation += static_cast<float>(SkeletonData::sample(track.rotation, _frame, 0));
            p.scaleX *= static_cast<float>(SkeletonData::sample(track.scaleX, _frame, 1));
            p.scaleY *= static_cast<float>(SkeletonData::sample(track.scaleY, _frame, 1));
        }
        for (const auto& track : _animation->slots) {
            auto s = static_cast<size_t>(track.slot);
            // Unlike the bone values, a sampled alpha replaces the slot's own, which serves only
            // as the fallback.
            alphas[s] = static_cast<float>(SkeletonData::sample(track.alpha, _frame, alphas[s]));
            if (!track.texture.empty())
                textures[s] = SkeletonData::sampleTexture(track.texture, _frame);
        }
    }
    // Parents come before their children, so one pass poses the skeleton.
    for (size_t i = 0; i < bones.size(); ++i) {
        // The bone's local matrix comes first and the parent's finished one is applied on top; a
        // negative parent marks a root.
        Matrix m = bones[i].matrix();
        int parent = _armature->bones[i].parent;
        if (parent >= 0)
            m.concat(_boneWorld[static_cast<size_t>(parent)]);
        _boneWorld[i] = m;
    }
    for (size_t i = 0; i < _slots.size(); ++i) {
        const SkeletonData::Slot& slot = _armature->slots[i];
        Matrix m = slot.place.matrix();
        m.concat(_boneWorld[static_cast<size_t>(slot.bone)]);
        _slots[i].holder->setTransformationMatrix(m);
        _slots[i].holder->setAlpha(std::clamp(alphas[i], 0.0f, 1.0f));
        showTexture(_slots[i], textures[i]);
    }
}

// Runs for each slot on every pose, so an unchanged name returns at once. That also means a
// missing texture is reported once and not each frame. The resolved flag lets the first call
// through even when the name is empty and so equals the view's initial one.
void Armature::showTexture(SlotView& view, const std::string& texture) {
    if (view.resolved && view.texture == texture)
        return;
    view.resolved = true;
    view.texture = texture;
    TexturePtr found = texture.empty() || !_atlas ? nullptr : _atlas->getTexture(texture);
    if (!found) {
        if (!texture.empty())
            std::cerr << "Armature " << armatureName() << ": no texture " << texture << " in its atlas\n";
        // Hidden and not removed, so the same image can be used again when a later name is found.
        if (view.image)
            view.image->setVisible(false);
        return;
    }
    if (!view.image) {
        view.image = std::make_shared<Image>(found);
        view.holder->addChild(view.image);
    } else {
        view.image->setTexture(found);
        // The new texture may differ in size, and the image would otherwise keep the old one's
        // dimensions.
        view.image->readjustSize();
    }
    view.image->setVisible(true);
}

}  // namespace platform
