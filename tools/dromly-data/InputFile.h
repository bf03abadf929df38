#pragma once

#include <string>

#include "platform/codec/Bytes.h"
#include "platform/codec/CodecResult.h"

namespace dromly::datatool {

// A whole file read into memory, or why it could not be.
class InputFile {
public:
    static platform::CodecResult<platform::Bytes> read(const std::string& path);
};

}  // namespace dromly::datatool
