/*
 * Reads the sound entries of a zip into memory under their bare names and hands the encoded bytes
 * to a mixer on request. The constructor does all the zip work, and an entry that is too large or
 * cannot be read empties the whole package and leaves the error text. After that the definitions
 * do not change.
 */
#include "platform/audio/SoundPackage.h"

#include <zip.h>

#include <array>

#include "platform/audio/Mixer.h"

namespace platform {
namespace {

// The sound name of an entry, or empty when the entry is no sound.
std::string soundName(const std::string& entry) {
    static constexpr std::array<const char*, 3> EXTENSIONS{".wav", ".ogg", ".mp3"};
    auto slash = entry.find_last_of('/');
    // Folders do not count: "fx/hit.wav" defines "hit".
    std::string file = slash == std::string::npos ? entry : entry.substr(slash + 1);
    for (const char* extension : EXTENSIONS) {
        std::string ext(extension);
        // The name must be longer than the extension, so a file called just ".wav" is no sound.
        // Case matters too: "HIT.WAV" is skipped.
        if (file.size() > ext.size() && file.compare(file.size() - ext.size(), ext.size(), ext) == 0) {
            return file.substr(0, file.size() - ext.size());
        }
    }
    return "";
}

}  // namespace

SoundPackage::SoundPackage(const std::vector<std::uint8_t>& zipBytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller; the archive reads from it until it is discarded
    // below.
    zip_source_t* source = zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (archive == nullptr) {
        _error = std::string("sound package: ") + zip_error_strerror(&error);
        // A failed open leaves the source with us, while a successful one passes it to the
        // archive.
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return;
    }
    zip_int64_t count = zip_get_num_entries(archive, 0);
    std::uint64_t total = 0;
    for (zip_int64_t index = 0; index < count && _error.empty(); ++index) {
        zip_stat_t stat;
        if (zip_stat_index(archive, index, 0, &stat) != 0)
            continue;
        std::string name = soundName(stat.name);
        // The first entry of a name wins: after "a/hit.wav", "b/hit.ogg" is passed over.
        if (name.empty() || _definitions.contains(name))
            continue;
        // The sizes come from the zip itself: a broken or hostile one must
        // not make us ask for gigabytes.
        total += stat.size;
        if (stat.size > MAX_ENTRY_BYTES || total > MAX_TOTAL_BYTES) {
            _error = std::string("sound package: ") + stat.name + " is too large";
            break;
        }
        std::vector<std::uint8_t> bytes(stat.size);
        zip_file_t* file = zip_fopen_index(archive, index, 0);
        // A short read counts as a failure, so no sound is kept with a tail of zeros.
        if (file == nullptr || zip_fread(file, bytes.data(), bytes.size()) != zip_int64_t(bytes.size())) {
            _error = std::string("sound package: cannot read ") + stat.name;
        } else {
            _definitions.emplace(name, std::move(bytes));
        }
        if (file)
            zip_fclose(file);
    }
    // Closes the archive without writing and frees its source with it.
    zip_discard(archive);
    zip_error_fini(&error);
    if (!_error.empty())
        _definitions.clear();
}

std::vector<std::string> SoundPackage::names() const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : _definitions)
        names.push_back(name);
    return names;
}

std::shared_ptr<Sound> SoundPackage::makeSound(const std::string& name, Mixer& mixer) const {
    auto found = _definitions.find(name);
    if (found == _definitions.end())
        return nullptr;
    return mixer.loadSound(found->second);
}

}  // namespace platform
