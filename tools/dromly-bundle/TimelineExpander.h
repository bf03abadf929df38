#pragma once

#include <string>

#include "platform/value/Value.h"

namespace tools {

// Turns one timeline of a bundle description (children with pivots, sequences
// with key frames) into the bundle's timeline (every frame's states spelled out).
class TimelineExpander {
public:
    // Empty value and a message in `error` when the description is wrong.
    static platform::Value expand(const platform::Value& description, std::string& error);

private:
    static void expandSequence(const platform::Value& sequence, const platform::Value& children,
                               platform::Value& frames, std::string& error);
    static platform::Value property(const platform::Value& keys, const std::string& name, int frame,
                                    const platform::Value& fallback);
    static double eased(double t, const std::string& ease);
};

}  // namespace tools
