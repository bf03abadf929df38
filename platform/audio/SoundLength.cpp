/*
 * Works out how long encoded sound plays from a few header fields. of() picks the reader by the
 * opening tag, and data that starts with neither RIFF nor OggS goes to the MP3 reader, which
 * searches for a plausible frame. The readers check that a field lies within the data before
 * reading it, and return nothing when they do not find what they need.
 */
#include "platform/audio/SoundLength.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// The caller makes sure that four bytes are there. The top byte is widened first, as shifting it
// by 24 in an int could reach the sign bit.
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
    std::size_t n = std::strlen(tag);
    return at + n <= bytes.size() && std::memcmp(bytes.data() + at, tag, n) == 0;
}

}  // namespace

std::optional<double> SoundLength::of(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, 0, "RIFF"))
        return wav(bytes);
    if (startsWith(bytes, 0, "OggS"))
        return ogg(bytes);
    return mp3(bytes);
}

std::optional<double> SoundLength::wav(std::span<const std::uint8_t> bytes) {
    if (!startsWith(bytes, 8, "WAVE"))
        return std::nullopt;
    std::uint32_t byteRate = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size = le32(bytes.data() + at + 4);
        if (startsWith(bytes, at, "fmt ") && size >= 16 && at + 8 + 16 <= bytes.size()) {
            byteRate = le32(bytes.data() + at + 8 + 8);
        } else if (startsWith(bytes, at, "data")) {
            // The rate must come first, so a data chunk ahead of the format chunk gives no length.
            // With it, 88200 bytes at 176400 a second make 500 ms.
            if (byteRate == 0)
                return std::nullopt;
            // A data chunk that claims more than the file holds plays what is there.
            std::size_t held = std::min<std::size_t>(size, bytes.size() - at - 8);
            return held * 1000.0 / byteRate;
        }
        // Chunks are padded to an even size: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + std::size_t(size) + (size & 1);
    }
    return std::nullopt;
}

std::optional<double> SoundLength::ogg(std::span<const std::uint8_t> bytes) {
    // The first page carries the Vorbis identification header with the sample
    // rate; the last page's granule position is the number of samples.
    constexpr std::size_t PAGE_HEADER = 27;
    if (bytes.size() < PAGE_HEADER)
        return std::nullopt;
    // This byte counts the one-byte entries of the table between header and body; with one entry
    // the body starts at 28.
    std::size_t segments = bytes[26];
    std::size_t body = PAGE_HEADER + segments;
    if (!startsWith(bytes, body, "\x01vorbis") || body + 16 > bytes.size())
        return std::nullopt;
    // The rate follows the 7-byte signature, a 4-byte version and one channel byte.
    std::uint32_t rate = le32(bytes.data() + body + 12);
    if (rate == 0)
        return std::nullopt;
    // Searching from the back makes the first hit the last page, and starting a full header before
    // the end keeps the granule bytes in range.
    for (std::size_t at = bytes.size() - PAGE_HEADER + 1; at-- > 0;) {
        if (startsWith(bytes, at, "OggS")) {
            std::uint64_t granule =
                le32(bytes.data() + at + 6) | (std::uint64_t(le32(bytes.data() + at + 10)) << 32);
            return granule * 1000.0 / rate;
        }
    }
    return std::nullopt;
}

std::optional<double> SoundLength::mp3(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    if (startsWith(bytes, 0, "ID3") && bytes.size() >= 10) {
        // The tag size holds 7 bits per byte: 0, 0, 2, 1 means 257, so the search starts at 267.
        at = 10 +
             ((bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 | (bytes[9] & 0x7f));
    }
    for (; at + 4 <= bytes.size(); ++at) {
        if (bytes[at] != 0xff || (bytes[at + 1] & 0xe0) != 0xe0)
            continue;
        int version = (bytes[at + 1] >> 3) & 3;  // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
        int layer = (bytes[at + 1] >> 1) & 3;    // 1: layer III
        int bitrateIndex = bytes[at + 2] >> 4;
        int rateIndex = (bytes[at + 2] >> 2) & 3;
        // Reserved or unusable field values mean that the sync bits turned up by chance, so the
        // search goes on.
        if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
            continue;
        static constexpr int MPEG1_KBPS[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                             112, 128, 160, 192, 224, 256, 320};
        static constexpr int MPEG2_KBPS[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
        int kbps = version == 3 ? MPEG1_KBPS[bitrateIndex] : MPEG2_KBPS[bitrateIndex];
        // One kbps is one bit per ms: 160000 bytes at 128 kbps last 10000 ms.
        return (bytes.size() - at) * 8.0 / kbps;
    }
    return std::nullopt;
}

}  // namespace platform
