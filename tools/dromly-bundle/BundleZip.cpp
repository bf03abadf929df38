/*
 * Packs the entries in the order given into a zip beside the target, then renames it into place.
 * libzip only queues entries as they are added and reads their bytes in zip_close, so the caller's
 * entries must stay unchanged until then.
 */
#include "BundleZip.h"

#include <zip.h>

#include <filesystem>

namespace tools {

bool BundleZip::write(const std::string& path, const std::vector<Entry>& entries, std::string& error) {
    // Written beside the target and renamed, so a failed run leaves no half zip.
    std::string partial = path + ".partial";
    int code = 0;
    zip_t* archive = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) {
        error = "cannot create " + path;
        return false;
    }
    for (const auto& entry : entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        zip_int64_t index = source ? zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive owns a source once the add succeeds, so it is freed here only after a
            // failed add.
            if (source)
                zip_source_free(source);
            // The message belongs to the archive, so it is copied before the discard frees it.
            error = entry.name + ": " + zip_strerror(archive);
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), entry.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 9);
        // Fixed times keep the bundle the same from build to build.
        zip_file_set_mtime(archive, zip_uint64_t(index), 315532800, 0);
    }
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    if (zip_close(archive) != 0) {
        error = std::string("cannot write ") + path + ": " + zip_strerror(archive);
        zip_discard(archive);
        return false;
    }
    std::error_code failed;
    std::filesystem::rename(partial, path, failed);
    if (failed)
        error = "cannot write " + path + ": " + failed.message();
    return !failed;
}

}  // namespace tools
