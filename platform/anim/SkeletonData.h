#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Matrix.h"

namespace platform {

// One skeleton data set of the skeletal JSON (FORMAT.md in this folder),
// as parsed: armatures with their bones, slots and animations, ready to
// build and play. Bones and slots are referred to by index.
class SkeletonData {
public:
    // A rest pose or a placement: rotation in degrees, clockwise.
    struct Pose {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
        Matrix matrix() const;
    };
    struct Bone {
        std::string name;
        int parent = -1;
        Pose rest;
    };
    struct Slot {
        std::string name;
        int bone = 0;
        std::string texture;
        Pose place;
        float alpha = 1;
    };
    enum class Curve { Linear, EaseIn, EaseOut, EaseInOut, Step };
    // A key of one number; keys of a track are in frame order.
    struct Key {
        double frame = 0;
        double value = 0;
        Curve curve = Curve::Linear;
    };
    struct TextureKey {
        double frame = 0;
        std::string texture;
    };
    struct BoneTrack {
        int bone = 0;
        std::vector<Key> x, y, rotation, scaleX, scaleY;
    };
    struct SlotTrack {
        int slot = 0;
        std::vector<Key> alpha;
        std::vector<TextureKey> texture;
    };
    struct Animation {
        std::string name;
        double duration = 1;
        // 0 repeats for ever.
        int loop = 0;
        std::vector<BoneTrack> bones;
        std::vector<SlotTrack> slots;
    };
    struct Armature {
        std::string name;
        std::vector<Bone> bones;
        std::vector<Slot> slots;
        std::vector<Animation> animations;
        const Animation* animation(const std::string& name) const;
    };

    SkeletonData(std::string name, double frameRate, std::vector<Armature> armatures)
        : _name(std::move(name)), _frameRate(frameRate), _armatures(std::move(armatures)) {}

    const std::string& name() const { return _name; }
    double frameRate() const { return _frameRate; }
    const std::vector<Armature>& armatures() const { return _armatures; }
    // None for an unknown name.
    const Armature* armature(const std::string& name) const;

    // A track's value at a frame: before the first key the first key's,
    // after the last the last's, between two keys shaped by the later one's
    // curve; the fallback when the track has no keys.
    static double sample(const std::vector<Key>& keys, double frame, double fallback);
    // The texture keyed at a frame; empty when the track has no keys.
    static std::string sampleTexture(const std::vector<TextureKey>& keys, double frame);

private:
    std::string _name;
    double _frameRate;
    std::vector<Armature> _armatures;
};

using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

}  // namespace platform
