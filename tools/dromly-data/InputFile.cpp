#include "InputFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace dromly::datatool {

platform::CodecResult<platform::Bytes> InputFile::read(const std::string& path) {
    using Result = platform::CodecResult<platform::Bytes>;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Result::failure(path + ": " + std::strerror(errno));
    }
    platform::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return Result::failure(path + ": read error");
    }
    return Result::success(std::move(bytes));
}

}  // namespace dromly::datatool
