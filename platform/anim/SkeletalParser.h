#pragma once

#include <string>

#include "platform/anim/SkeletonData.h"
#include "platform/value/Value.h"

namespace platform {

// Reads a skeleton data object of the skeletal JSON (FORMAT.md). Data that
// breaks the format gives none and the reason: a missing or mistyped
// field, a bone whose parent does not come before it, a slot or key of an
// unknown bone or slot, a number that is not finite, a non-positive frame
// rate or duration, an unknown curve.
class SkeletalParser {
public:
    static SkeletonDataPtr parse(const Value& data, std::string& error);

private:
    static bool armature(const Value& data, SkeletonData::Armature& out, std::string& error);
    static bool animation(const Value& data, const SkeletonData::Armature& armature,
                          SkeletonData::Animation& out, std::string& error);
    static bool pose(const Value& data, SkeletonData::Pose& out, std::string& error);
    static bool keys(const Value& list, const char* property, std::vector<SkeletonData::Key>& out,
                     std::string& error);
};

}  // namespace platform
