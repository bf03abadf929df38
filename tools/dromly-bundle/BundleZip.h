#pragma once

#include <string>
#include <vector>

namespace tools {

// Writes a zip through libzip: text entries deflated, pictures stored as they are.
class BundleZip {
public:
    struct Entry {
        std::string name;
        std::string bytes;
        bool compress;
    };

    static bool write(const std::string& path, const std::vector<Entry>& entries, std::string& error);
};

}  // namespace tools
