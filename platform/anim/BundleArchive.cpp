/*
 * Unpacks a bundle zip held in memory into a parsed configuration and its atlases, and refuses the
 * whole zip at the first fault. Each entry passes through one reader that shares a running byte
 * total, so sizes are limited before memory is taken. The configuration comes first because it
 * names the atlases; each atlas then needs its picture and its descriptor. The rules of the
 * configuration are checked last, when the regions of the atlases are known and texture names can
 * be looked up.
 */
#include "platform/anim/BundleArchive.h"

#include <zip.h>

#include <memory>

#include "platform/anim/BundleCheck.h"

namespace platform {
namespace {

// Closes without writing anything back, on each early return as well.
struct ArchiveClose {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveClose>;

// One entry's bytes, or none with the reason. The total read so far is
// counted so that many entries within the limit cannot add up past it.
std::optional<std::string> entry(zip_t* archive, const std::string& name, std::uint64_t& total,
                                 std::string& error) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Without ZIP_STAT_SIZE the size field means nothing, and the limits and the buffer below
    // depend on it.
    if (zip_stat(archive, name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        error = "no " + name + " in the bundle";
        return std::nullopt;
    }
    total += stat.size;
    if (stat.size > BundleArchive::MAX_ENTRY_BYTES || total > BundleArchive::MAX_TOTAL_BYTES) {
        error = name + " is too large";
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(stat.size), '\0');
    zip_file_t* file = zip_fopen(archive, name.c_str(), 0);
    zip_int64_t got = file ? zip_fread(file, bytes.data(), bytes.size()) : -1;
    if (file)
        zip_fclose(file);
    // Covers an entry that would not open (-1), a failed read and one that ended early; an empty
    // entry passes with 0 equal to 0.
    if (got != static_cast<zip_int64_t>(bytes.size())) {
        error = "cannot read " + name + " from the bundle";
        return std::nullopt;
    }
    return bytes;
}

std::uint32_t bigEndian(const std::string& bytes, size_t at) {
    auto byte = [&](size_t i) {
        // A plain char may be signed: 0xff would widen to 0xffffffff and flood the higher bytes,
        // so it goes through unsigned char first. The bytes 0, 0, 2, 0 give 512.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

}  // namespace

bool BundleArchive::pngSize(const std::string& png, int& width, int& height) {
    static const std::string SIGNATURE("\x89PNG\r\n\x1a\n", 8);
    // The signature, then the IHDR chunk: length, type, width, height.
    if (png.size() < 24 || png.compare(0, 8, SIGNATURE) != 0 || png.compare(12, 4, "IHDR") != 0)
        return false;
    std::uint32_t w = bigEndian(png, 16), h = bigEndian(png, 20);
    // Compared while unsigned, since a value above the int range could turn negative in the casts
    // below and slip under the limit.
    if (w == 0 || h == 0 || w > std::uint32_t(MAX_ATLAS_SIDE) || h > std::uint32_t(MAX_ATLAS_SIDE))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool BundleArchive::hasTexture(const std::string& name) const {
    for (const Atlas& atlas : _atlases) {
        if (atlas.regions.contains(name))
            return true;
    }
    return false;
}

std::optional<BundleArchive> BundleArchive::read(const std::string& zipBytes, std::string& error) {
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 leaves the bytes with the caller; libzip reads them in place, so zipBytes must outlive
    // the archive, which closes when this method returns.
    zip_source_t* source = zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &zipError);
    Archive archive(source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError) : nullptr);
    if (!archive) {
        error = std::string("not a readable zip: ") + zip_error_strerror(&zipError);
        // Only a successful open takes over the source, so after a failed one it is freed here.
        if (source)
            zip_source_free(source);
        zip_error_fini(&zipError);
        return std::nullopt;
    }
    zip_error_fini(&zipError);

    BundleArchive bundle;
    std::uint64_t total = 0;
    auto text = entry(archive.get(), CONFIGURATION, total, error);
    if (!text)
        return std::nullopt;
    bundle._configuration = Value::parse(*text, nullptr, false);
    if (bundle._configuration.is_discarded()) {
        error = std::string(CONFIGURATION) + " is not JSON";
        return std::nullopt;
    }
    const auto atlases = bundle._configuration.find("atlases");
    if (atlases != bundle._configuration.end() && atlases->is_array()) {
        for (const auto& name : *atlases) {
            if (!name.is_string() || name.get<std::string>().empty())
                break;  // the check below names the fault
            Atlas atlas;
            atlas.name = name.get<std::string>();
            auto png = entry(archive.get(), atlas.name + ".png", total, error);
            // The descriptor is read only if the picture was, so the picture's error is not
            // overwritten and one test serves both.
            auto xml = png ? entry(archive.get(), atlas.name + ".xml", total, error) : std::nullopt;
            if (!xml)
                return std::nullopt;
            if (!pngSize(*png, atlas.width, atlas.height)) {
                error = atlas.name + ".png is not a PNG of at most " + std::to_string(MAX_ATLAS_SIDE) +
                        " pixels a side";
                return std::nullopt;
            }
            std::string imagePath;
            if (!TextureAtlas::parse(*xml, atlas.regions, imagePath, error)) {
                error = atlas.name + ".xml: " + error;
                return std::nullopt;
            }
            for (const auto& [region, place] : atlas.regions) {
                const Rectangle& r = place.region;
                // Written as a negated whole so that a NaN coordinate, which fails its
                // comparisons, is refused as well.
                if (!(r.x >= 0 && r.y >= 0 && r.x + r.width <= atlas.width &&
                      r.y + r.height <= atlas.height)) {
                    error = atlas.name + ".xml: region " + region + " lies outside the picture";
                    return std::nullopt;
                }
            }
            atlas.png = std::move(*png);
            bundle._atlases.push_back(std::move(atlas));
        }
    }
    std::string problem = BundleCheck::problem(bundle._configuration,
                                               [&](const std::string& t) { return bundle.hasTexture(t); });
    if (!problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    return bundle;
}

}  // namespace platform
