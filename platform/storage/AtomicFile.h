#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// Whole-file reads and writes. A write goes to a temporary file beside the
// target, is flushed to the disk and then renamed over the target, so the
// target holds either the old bytes or the new ones, whatever happens to the
// process meanwhile.
class AtomicFile {
public:
    // A file larger than this is refused on reading rather than loaded.
    static inline std::uintmax_t MAX_READ_BYTES = 512u << 20;

    // `mode` is applied to the new file before it replaces the target.
    static bool write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, unsigned mode,
                      std::string* error = nullptr);
    // nullopt when the file is missing or cannot be read (then `error` says why).
    static std::optional<Bytes> read(const std::filesystem::path& target, std::string* error = nullptr);

    // The temporary file that a write of `target` goes through.
    static std::filesystem::path temporaryFor(const std::filesystem::path& target);
};

}  // namespace platform
