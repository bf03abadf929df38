#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/SkeletonData.h"
#include "platform/display/Animatable.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"

namespace platform {

// A skeleton of bones with slots showing textures of one atlas, posed by
// named animations. Each slot is a child sprite named after it, in the
// data's order (back to front), holding an image of the slot's texture.
// It moves only when advanced: by a world clock it was added to, which
// gives it the real time elapsed, turned into frames of its data's frame
// rate. An animation played a number of times sends "complete" at its end
// and holds its last frame.
class Armature : public Sprite, public Animatable {
public:
    Armature(SkeletonDataPtr data, const SkeletonData::Armature& armature, TextureAtlasPtr atlas);

    const std::string& armatureName() const { return _armature->name; }
    std::vector<std::string> animationNames() const;
    bool hasAnimation(const std::string& name) const { return _armature->animation(name) != nullptr; }

    // Plays from its first frame, as many times as given (0 for ever; -1
    // as the data says). False, and nothing changes, for an unknown name.
    bool play(const std::string& animation, int times = -1);
    // Holds the pose it shows.
    void stop() { _playing = false; }
    bool isPlaying() const { return _playing; }
    bool isComplete() const { return _complete; }
    // Empty before anything was played.
    const std::string& currentAnimation() const { return _animation ? _animation->name : NO_ANIMATION; }
    // The frame of the animation shown (fractional between keys).
    double currentFrame() const { return _frame; }
    double timeScale() const { return _timeScale; }
    void setTimeScale(double scale);

    // A bone's transformation into the armature's space, as posed now;
    // identity for an unknown bone.
    Matrix boneMatrix(const std::string& bone) const;
    // The slot's image; none for an unknown slot or one whose texture the
    // atlas lacks.
    Image* slotImage(const std::string& slot) const;

    void advanceTime(double seconds) override;

private:
    struct SlotView {
        std::shared_ptr<Sprite> holder;
        ImagePtr image;
        std::string texture;
        bool resolved = false;
    };

    void pose();
    void showTexture(SlotView& view, const std::string& texture);

    static inline const std::string NO_ANIMATION;

    SkeletonDataPtr _data;
    const SkeletonData::Armature* _armature;
    TextureAtlasPtr _atlas;
    std::vector<Matrix> _boneWorld;
    std::vector<SlotView> _slots;
    const SkeletonData::Animation* _animation = nullptr;
    int _times = 0;
    double _time = 0;
    double _frame = 0;
    double _timeScale = 1;
    bool _playing = false;
    bool _complete = false;
};

using ArmaturePtr = std::shared_ptr<Armature>;

}  // namespace platform
