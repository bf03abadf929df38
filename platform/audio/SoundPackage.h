#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Mixer;
class Sound;

// A library of sounds in one zip: every entry "<name>.wav", ".ogg" or ".mp3"
// defines the sound <name>. Each sound made from a definition is a new one.
class SoundPackage {
public:
    // Far above any effect of ours; a package claiming more is broken.
    static inline const std::uint64_t MAX_ENTRY_BYTES = 64u << 20;
    static inline const std::uint64_t MAX_TOTAL_BYTES = 256u << 20;

    // An unreadable package is empty and tells why.
    explicit SoundPackage(const std::vector<std::uint8_t>& zipBytes);

    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }
    // In name order.
    std::vector<std::string> names() const;
    bool defines(const std::string& name) const { return _definitions.contains(name); }
    // Null when the package does not define the name.
    std::shared_ptr<Sound> makeSound(const std::string& name, Mixer& mixer) const;

private:
    std::map<std::string, std::vector<std::uint8_t>> _definitions;
    std::string _error;
};

}  // namespace platform
