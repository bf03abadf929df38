/*
 * Reads a whole file into memory and gives back its bytes or a message that starts with the path,
 * ready to print.
 */
#include "InputFile.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>

namespace dromly::datatool {

platform::CodecResult<platform::Bytes> InputFile::read(const std::string& path) {
    using Result = platform::CodecResult<platform::Bytes>;
    // Binary mode keeps line endings and zero bytes as they are on disk, which compressed and AMF3
    // data need.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Result::failure(path + ": " + std::strerror(errno));
    }
    try {
        platform::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            return Result::failure(path + ": read error");
        }
        return Result::success(std::move(bytes));
    } catch (const std::exception&) {
        // A directory opens, then fails on the first read.
        return Result::failure(path + ": " + std::strerror(errno));
    }
}

}  // namespace dromly::datatool
