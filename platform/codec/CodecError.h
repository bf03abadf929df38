#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Raised inside a codec to abandon malformed input from any depth; every
// public entry point catches it and returns it as a failed CodecResult.
class CodecError : public std::runtime_error {
public:
    explicit CodecError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace platform
