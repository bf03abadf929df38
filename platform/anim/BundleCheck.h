#pragma once

#include <functional>
#include <string>

#include "platform/value/Value.h"

namespace platform {

// The rules a bundle's timeline configuration must keep (see FORMAT.md in
// this folder). The tool that writes bundles and the reader that loads them
// check the same way, so a bundle the tool accepts is one the game can play.
class BundleCheck {
public:
    using TextureLookup = std::function<bool(const std::string&)>;

    static inline const char* FORMAT = "dromly-bundle";
    static inline int VERSION = 1;
    // Timelines inside timelines, the outermost counted: far more than any
    // animation needs, and few enough to build clips without deep recursion.
    static inline const int MAX_NESTING = 16;
    // Display objects in one clip, nested ones included.
    static inline const long long MAX_PARTS = 20000;

    // Empty when the configuration is sound, else what is wrong with it.
    static std::string problem(const Value& bundle, const TextureLookup& hasTexture);

private:
    static std::string timelineProblem(const Value& timeline, const Value& timelines,
                                       const TextureLookup& hasTexture);
    static std::string stateProblem(const Value& state, const Value& children,
                                    const TextureLookup& hasTexture);
    static std::string textProblem(const Value& text);
    static std::string nestingProblem(const Value& timelines);
};

}  // namespace platform
