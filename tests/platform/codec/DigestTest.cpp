/*
 * Compares Digest's MD5 and HMAC-SHA256 with the published test vectors of their RFCs. Both tests
 * walk a table of inputs and expected hex digests, and the text must match exactly, so lower-case
 * digits without separators are part of what is checked.
 */
#include <gtest/gtest.h>

#include "platform/codec/Digest.h"

namespace platform {
namespace {

struct Md5Case {
    std::string message;
    std::string hex;
};

// The test suite of RFC 1321, appendix A.5.
TEST(DigestTest, Md5MatchesRfc1321) {
    // The lengths matter as much as the text. MD5 works on blocks of 64 bytes and adds a marker
    // byte and an 8-byte length: the 62 letters and digits need 62 + 1 + 8 = 71 bytes and so spill
    // into a second block, and the 80 digits fill more than one block by themselves.
    const Md5Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Digest::md5Hex(c.message), c.hex) << "message \"" << c.message << "\"";
    }
}

// The name is the RFC's own case number, shown when a digest differs.
struct HmacCase {
    const char* name;
    std::string key;
    std::string message;
    std::string hex;
};

// RFC 4231, section 4 (test case 5 truncates its output and is left out).
TEST(DigestTest, HmacSha256MatchesRfc4231) {
    std::string key25;
    // The key is the bytes 0x01 to 0x19 in order.
    for (char c = 1; c <= 25; ++c) {
        key25 += c;
    }
    // Keys shorter than SHA-256's block of 64 bytes are filled up with zeros, while the 131-byte
    // keys of cases 6 and 7 are hashed first. Case 7 also has a message longer than a block.
    const HmacCase cases[] = {
        {"1", std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"2", "Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"3", std::string(20, '\xaa'), std::string(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {"4", key25, std::string(50, '\xcd'),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {"6", std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"7", std::string(131, '\xaa'),
         "This is a test using a larger than block-size key and a larger than block-size data. The key needs "
         "to "
         "be hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Digest::hmacSha256Hex(c.key, c.message), c.hex) << "test case " << c.name;
    }
}

}  // namespace
}  // namespace platform
