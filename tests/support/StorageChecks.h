#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/codec/Bytes.h"

// The permission bits of a file or folder (0 when it is not there).
inline unsigned modeOf(const std::filesystem::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

inline platform::Bytes bytesOf(const std::string& text) {
    return platform::Bytes(text.begin(), text.end());
}
