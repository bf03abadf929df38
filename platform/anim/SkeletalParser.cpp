/*
 * Reads skeleton data from a parsed value tree and checks it on the way, giving either a complete
 * data set or null with an error message. parse handles the set, armature each entry in its list,
 * and animation the tracks, with pose and keys reading the numbers. Names of parents, bones and
 * slots become list indexes, so whatever is referred to must be read first. The first fault ends
 * the whole parse, and each level puts its own name before the message.
 */
#include "platform/anim/SkeletalParser.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace platform {
namespace {

// A finite number member; the fallback when absent; false when of another kind.
bool number(const Value& object, const char* key, double fallback, double& out) {
    auto it = object.find(key);
    if (it == object.end()) {
        out = fallback;
        return true;
    }
    if (!it->is_number())
        return false;
    out = it->get<double>();
    return std::isfinite(out) && std::fabs(out) < 1e9;
}

bool numberF(const Value& object, const char* key, float fallback, float& out) {
    double d = 0;
    if (!number(object, key, fallback, d))
        return false;
    out = static_cast<float>(d);
    return true;
}

// Absent and not a string both give an empty text, which callers take as missing.
std::string text(const Value& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

template <class T>
int indexOf(const std::vector<T>& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name)
            return static_cast<int>(i);
    }
    // No bone or slot is stored with an empty name, so looking up a missing reference ends here
    // too.
    return -1;
}

bool curve(const Value& key, SkeletonData::Curve& out) {
    static const std::map<std::string, SkeletonData::Curve> CURVES{
        {"linear", SkeletonData::Curve::Linear},
        {"easeIn", SkeletonData::Curve::EaseIn},
        {"easeOut", SkeletonData::Curve::EaseOut},
        {"easeInOut", SkeletonData::Curve::EaseInOut},
        {"step", SkeletonData::Curve::Step}};
    if (!key.contains("curve")) {
        out = SkeletonData::Curve::Linear;
        return true;
    }
    // A curve that is present but not a string is looked up as an empty text, matches nothing and
    // fails; only an absent one means linear.
    auto found = CURVES.find(text(key, "curve"));
    if (found == CURVES.end())
        return false;
    out = found->second;
    return true;
}

// Frames may be fractions, but not negative.
bool frameOf(const Value& key, double& frame) {
    return key.is_object() && key.contains("frame") && number(key, "frame", 0, frame) && frame >= 0;
}

}  // namespace

// Error is written only on failure. A bad duration gives, for example, "hero: armature body:
// animation walk: duration must be above 0", built from the innermost part outwards.
SkeletonDataPtr SkeletalParser::parse(const Value& data, std::string& error) {
    if (!data.is_object() || text(data, "name").empty()) {
        error = "skeleton data without a name";
        return nullptr;
    }
    std::string name = text(data, "name");
    double frameRate = 0;
    // An absent rate becomes 24; zero, a negative rate or another kind of value fails.
    if (!number(data, "frameRate", 24, frameRate) || !(frameRate > 0)) {
        error = name + ": frameRate must be above 0";
        return nullptr;
    }
    auto list = data.find("armatures");
    if (list == data.end() || !list->is_array()) {
        error = name + ": armatures must be a list";
        return nullptr;
    }
    std::vector<SkeletonData::Armature> armatures;
    for (const auto& entry : *list) {
        SkeletonData::Armature a;
        if (!armature(entry, a, error)) {
            error = name + ": " + error;
            return nullptr;
        }
        armatures.push_back(std::move(a));
    }
    return std::make_shared<const SkeletonData>(name, frameRate, std::move(armatures));
}

bool SkeletalParser::armature(const Value& data, SkeletonData::Armature& out, std::string& error) {
    if (!data.is_object() || text(data, "name").empty()) {
        error = "an armature without a name";
        return false;
    }
    out.name = text(data, "name");
    auto fail = [&](const std::string& what) {
        // The argument may be error itself; the right side is put together in full before the
        // assignment, so the old message is not lost.
        error = "armature " + out.name + ": " + what;
        return false;
    };
    // Stands in for an absent list, which counts as empty; a member that is present but not a list
    // still fails. The references below may point to it, so it has to live as long as they do.
    const Value none = Value::array();
    const Value& bones = data.contains("bones") ? data["bones"] : none;
    const Value& slots = data.contains("slots") ? data["slots"] : none;
    const Value& animations = data.contains("animations") ? data["animations"] : none;
    if (!bones.is_array() || !slots.is_array() || !animations.is_array())
        return fail("bones, slots and animations must be lists");
    for (const auto& entry : bones) {
        SkeletonData::Bone bone;
        bone.name = entry.is_object() ? text(entry, "name") : "";
        // An entry that is not an object has an empty name and stops here, so the member lookups
        // below only meet objects.
        if (bone.name.empty() || indexOf(out.bones, bone.name) >= 0)
            return fail("bones need names of their own");
        if (entry.contains("parent")) {
            // Only the bones already read are searched, so a parent has a lower index than its
            // child. This rules out cycles and a bone that is its own parent, and lets a single
            // forward pass meet parents first.
            bone.parent = indexOf(out.bones, text(entry, "parent"));
            if (bone.parent < 0)
                return fail("bone " + bone.name + " has no parent before it");
        }
        if (!pose(entry, bone.rest, error))
            return fail("bone " + bone.name + ": " + error);
        out.bones.push_back(std::move(bone));
    }
    for (const auto& entry : slots) {
        SkeletonData::Slot slot;
        slot.name = entry.is_object() ? text(entry, "name") : "";
        if (slot.name.empty() || indexOf(out.slots, slot.name) >= 0)
            return fail("slots need names of their own");
        // The bone is required: a slot that names none, or one not in this armature, is refused.
        slot.bone = indexOf(out.bones, text(entry, "bone"));
        if (slot.bone < 0)
            return fail("slot " + slot.name + " is on no bone");
        slot.texture = text(entry, "texture");
        // Alpha is 1 when absent and must lie from 0 to 1, both ends included.
        if (!pose(entry, slot.place, error) || !numberF(entry, "alpha", 1, slot.alpha) || slot.alpha < 0 ||
            slot.alpha > 1) {
            return fail("slot " + slot.name + ": bad placement or alpha");
        }
        out.slots.push_back(std::move(slot));
    }
    for (const auto& entry : animations) {
        SkeletonData::Animation a;
        // Comes after the bones and slots, because tracks are resolved against them. The
        // animations read so far are in out as well, which is how a repeated name is noticed.
        if (!animation(entry, out, a, error))
            return fail(error);
        out.animations.push_back(std::move(a));
    }
    return true;
}

bool SkeletalParser::animation(const Value& data, const SkeletonData::Armature& armature,
                               SkeletonData::Animation& out, std::string& error) {
    out.name = data.is_object() ? text(data, "name") : "";
    if (out.name.empty() || armature.animation(out.name)) {
        error = "animations need names of their own";
        return false;
    }
    auto fail = [&](const std::string& what) {
        error = "animation " + out.name + ": " + what;
        return false;
    };
    double loop = 0;
    // Duration has no usable default: when absent it reads as 0 and fails.
    if (!number(data, "duration", 0, out.duration) || !(out.duration > 0))
        return fail("duration must be above 0");
    // Only whole numbers from 0 pass, so 2.5 is refused. The bound of 1e9 in number() keeps the
    // cast to int below in range.
    if (!number(data, "loop", 0, loop) || loop < 0 || loop != std::floor(loop))
        return fail("loop must be a count");
    out.loop = static_cast<int>(loop);
    if (auto tracks = data.find("bones"); tracks != data.end()) {
        if (!tracks->is_object())
            return fail("bones must be an object");
        for (const auto& [name, list] : tracks->items()) {
            SkeletonData::BoneTrack track;
            track.bone = indexOf(armature.bones, name);
            if (track.bone < 0)
                return fail("keys of an unknown bone " + name);
            // The same list is read once for each property, and each pass takes only the keys that
            // carry it. A key with frame 0, x 5 and rotation 90 thus adds one entry to x and one
            // to rotation, both with that key's curve.
            if (!keys(list, "x", track.x, error) || !keys(list, "y", track.y, error) ||
                !keys(list, "rotation", track.rotation, error) ||
                !keys(list, "scaleX", track.scaleX, error) || !keys(list, "scaleY", track.scaleY, error)) {
                return fail("bone " + name + ": " + error);
            }
            out.bones.push_back(std::move(track));
        }
    }
    if (auto tracks = data.find("slots"); tracks != data.end()) {
        if (!tracks->is_object())
            return fail("slots must be an object");
        for (const auto& [name, list] : tracks->items()) {
            SkeletonData::SlotTrack track;
            track.slot = indexOf(armature.slots, name);
            if (track.slot < 0)
                return fail("keys of an unknown slot " + name);
            // Has to run before the loop below: it makes sure that the list is a list and that
            // each entry is an object with a frame, even where no entry has an alpha.
            if (!keys(list, "alpha", track.alpha, error))
                return fail("slot " + name + ": " + error);
            for (const auto& key : list) {
                double frame = 0;
                if (key.contains("texture")) {
                    if (!frameOf(key, frame) || !key["texture"].is_string())
                        return fail("slot " + name + ": a bad texture key");
                    track.texture.push_back({frame, key["texture"].get<std::string>()});
                }
            }
            // Keys on the same frame keep the order they had in the list.
            std::stable_sort(track.texture.begin(), track.texture.end(),
                             [](const auto& a, const auto& b) { return a.frame < b.frame; });
            out.slots.push_back(std::move(track));
        }
    }
    return true;
}

// Absent members give the neutral pose, with offsets and rotation 0 and scales 1. On failure out
// may be partly filled, and the callers then drop the whole bone or slot.
bool SkeletalParser::pose(const Value& data, SkeletonData::Pose& out, std::string& error) {
    if (numberF(data, "x", 0, out.x) && numberF(data, "y", 0, out.y) &&
        numberF(data, "rotation", 0, out.rotation) && numberF(data, "scaleX", 1, out.scaleX) &&
        numberF(data, "scaleY", 1, out.scaleY)) {
        return true;
    }
    error = "a pose of finite numbers";
    return false;
}

bool SkeletalParser::keys(const Value& list, const char* property, std::vector<SkeletonData::Key>& out,
                          std::string& error) {
    if (!list.is_array()) {
        error = "keys must be a list";
        return false;
    }
    for (const auto& key : list) {
        SkeletonData::Key k;
        // Checked before the property is looked for, so a key without a frame fails the list even
        // when this pass would have skipped it.
        if (!frameOf(key, k.frame)) {
            error = "a key without a frame";
            return false;
        }
        if (!key.contains(property))
            continue;
        if (!number(key, property, 0, k.value) || !curve(key, k.curve)) {
            error = std::string("a bad ") + property + " key";
            return false;
        }
        out.push_back(k);
    }
    // Keys may be listed in any order: frames 10, 0, 5 come out as 0, 5, 10, and equal frames stay
    // as listed.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return true;
}

}  // namespace platform
