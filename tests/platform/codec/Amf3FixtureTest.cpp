/*
 * Checks the AMF3 codec against files written by other encoders. One set comes with JSON
 * descriptions, which expectedValue turns into the decoder's form; the other is listed in a table
 * with its expected values as JSON text. Files are decoded and compared as values, and where the
 * file holds nothing the encoder would write differently, they are encoded again and compared byte
 * for byte. Two files must be refused, and a final count ties the table to the directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "CodecTestSupport.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Amf3Kind.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Zlib.h"

namespace platform {
namespace {

using test::difference;
using test::fixturePath;
using test::parseJson;
using test::readFixture;
using test::readJsonFixture;

// The value a NAME.json beside an outside encoder's NAME.amf3 describes, in
// the form the decoder gives: its "doubles" made doubles, its special doubles
// put in, its mixed arrays in their tagged form.
Value expectedValue(const Value& description) {
    // A copy, so the pointer edits below leave the description alone. The description is const,
    // and const lookup in this JSON library demands that the key exists, so a description has to
    // carry all four keys read here, even when their lists are empty.
    Value value = description["value"];
    for (const Value& pointer : description["doubles"]) {
        Value& number = value[Value::json_pointer(pointer.get<std::string>())];
        if (number.is_number()) {  // special doubles stand as null
            // JSON text such as 3 parses as an integer, so the description lists the places where
            // the file holds a double.
            number = number.get<double>();
        }
    }
    // JSON has no way to write NaN or the infinities, so they are given by name. A name other than
    // NaN or Infinity counts as negative infinity.
    for (const auto& [pointer, name] : description["special_doubles"].items()) {
        double special = name == "NaN"        ? std::numeric_limits<double>::quiet_NaN()
                         : name == "Infinity" ? std::numeric_limits<double>::infinity()
                                              : -std::numeric_limits<double>::infinity();
        value[Value::json_pointer(pointer)] = special;
    }
    // The description holds a mixed array as a plain object with dense and assoc. The tagged form
    // is built on the side first, because array refers into value and its two parts must be read
    // before it is overwritten.
    for (const Value& pointer : description["mixed_arrays"]) {
        Value& array = value[Value::json_pointer(pointer.get<std::string>())];
        Value tagged = Value::object();
        tagged[Amf3Kind::KEY] = Amf3Kind::ARRAY;
        tagged["dense"] = array["dense"];
        tagged["assoc"] = array["assoc"];
        array = std::move(tagged);
    }
    return value;
}

std::vector<std::string> independentFixtures() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fixturePath("independent"))) {
        // Only the last extension counts, so gamedata.amf3.z, whose extension is .z, stays out and
        // gets its own test.
        if (entry.path().extension() == ".amf3") {
            names.push_back(entry.path().stem().string());
        }
    }
    // Directory order is unspecified; sorting makes failures show up in the same order on each
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Amf3FixtureTest, DecodesEveryOutsideEncoderFile) {
    auto names = independentFixtures();
    // Without a fixed count, a missing or half-empty fixture directory would let the loop pass
    // having compared little or nothing. Adding a fixture means raising this number and, if it can
    // be encoded again, the 26 in the next test.
    ASSERT_EQ(names.size(), 29u);
    for (const std::string& name : names) {
        Value description = readJsonFixture("independent/" + name + ".json");
        auto decoded = Amf3::decode(readFixture("independent/" + name + ".amf3"));
        ASSERT_TRUE(decoded) << name << ": " << decoded.error();
        EXPECT_EQ(difference(decoded.value(), expectedValue(description)), "") << name;
        // A group lists the places where the file refers to one and the same object. The decoder
        // gives separate copies, so each place is compared with the first by content, not by
        // identity.
        for (const Value& group : description["same_object"]) {
            const Value& first = decoded.value()[Value::json_pointer(group[0].get<std::string>())];
            for (const Value& pointer : group) {
                EXPECT_EQ(difference(decoded.value()[Value::json_pointer(pointer.get<std::string>())], first),
                          "")
                    << name << " at " << pointer;
            }
        }
    }
}

// The outside encoder used the string and trait tables as the Flash runtime
// does, so writing the same values must give the same bytes.
TEST(Amf3FixtureTest, EncodesTheOutsideEncoderFilesByteForByte) {
    int compared = 0;
    for (const std::string& name : independentFixtures()) {
        Value description = readJsonFixture("independent/" + name + ".json");
        // The described value is encoded as it stands, so it must already be what the file holds.
        // Shared objects would come out as repeated copies instead of references, mixed arrays
        // lack their tag, and special doubles are only null placeholders. That leaves out 3 of the
        // 29 files.
        if (!description["same_object"].empty() || !description["mixed_arrays"].empty() ||
            !description["special_doubles"].empty()) {
            continue;
        }
        auto encoded = Amf3::encode(description["value"]);
        ASSERT_TRUE(encoded) << name << ": " << encoded.error();
        EXPECT_TRUE(encoded.value() == readFixture("independent/" + name + ".amf3")) << name;
        ++compared;
    }
    // Keeps the skip above honest: a condition that grew too wide would otherwise drop files in
    // silence.
    EXPECT_EQ(compared, 26);
}

TEST(Amf3FixtureTest, DecodesTheCompressedGameDataFile) {
    // The file has a zlib layer around the AMF3 bytes, which the AMF3 decoder doesn't remove
    // itself.
    auto inflated = Zlib::inflate(readFixture("independent/gamedata.amf3.z"));
    ASSERT_TRUE(inflated) << inflated.error();
    auto decoded = Amf3::decode(inflated.value());
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(difference(decoded.value(), expectedValue(readJsonFixture("independent/gamedata.json"))), "");
    EXPECT_EQ(decoded.value()["LEVELS"].size(), 50u);
}

// One row of the table. It holds bare pointers, so the text behind value must live as long as the
// rows are used.
struct FlashFile {
    const char* file;
    // The expected value as JSON text; whole doubles are written with ".0".
    const char* value;
    // Written without object references, so the encoder gives the same bytes.
    bool sameBytes = true;
};

const char* const TYPED_BAR =
    R"({"@amf3":"object","class":"org.amf.ASClass","sealed":{"baz":null,"foo":"bar"}})";

// Pastes foo into the JSON text without escaping, so it must not contain quotes or backslashes.
std::string typed(const char* foo) {
    return std::string(R"({"@amf3":"object","class":"org.amf.ASClass","sealed":{"baz":null,"foo":")") + foo +
           "\"}}";
}

// The joined texts are static because the rows keep only their c_str() pointers. As ordinary
// locals they would be destroyed on return and leave those rows pointing at freed memory. Texts
// written as literals need no such care.
std::vector<FlashFile> flashFiles() {
    static const std::string trait = "[" + typed("foo") + "," + typed("bar") + "]";
    static const std::string vector =
        R"({"@amf3":"vector-object","fixed":false,"type":"org.amf.ASClass","items":[)" + typed("foo") + "," +
        typed("bar") + "," + typed("baz") + "]}";
    static const std::string dictionary =
        R"({"@amf3":"dictionary","weak":false,"entries":[["bar","asdf1"],[)" + typed("baz") +
        R"(,"asdf2"]]})";
    static const std::string collectionA =
        R"({"@amf3":"object","class":"flex.messaging.io.ArrayCollection","external":["foo","bar"]})";
    static const std::string collectionB =
        R"({"@amf3":"object","class":"flex.messaging.io.ArrayCollection","external":[)" + typed("bar") + "," +
        typed("asdf") + "]}";
    static const std::string complexCollection =
        "[" + collectionA + "," + collectionB + "," + collectionB + "]";
    // Named because they are pasted in more than once: the mixed file refers back to these
    // objects, while the expected value spells each one out again at every place.
    static const std::string h1 = R"({"foo_one":"bar_one"})", h2 = R"({"foo_two":""})",
                             so1 = R"({"foo_three":42})";
    static const std::string mixed = "[" + h1 + "," + h2 + "," + so1 + ",{},[" + h1 + "," + h2 + "," + so1 +
                                     R"(],[],42,"",[],"",{},"bar_one",)" + so1 + "]";
    const char* xml = R"({"@amf3":"xml","text":"<parent><child prop=\"test\"/></parent>"})";
    static const std::string xmlPair = std::string("[") + xml + "," + xml + "]";
    // The number rows sit on the edges of the AMF3 integer, which has 29 bits with sign: 268435455
    // is 2^28 - 1 and still an integer, while one more has to be a double, hence the ".0" in
    // 268435456.0. The rows marked false use object references, apart from which the bytes would
    // match.
    return {
        {"amf3-null.bin", "null"},
        {"amf3-false.bin", "false"},
        {"amf3-true.bin", "true"},
        {"amf3-0.bin", "0"},
        {"amf3-max.bin", "268435455"},
        {"amf3-min.bin", "-268435456"},
        {"amf3-large-max.bin", "268435456.0"},
        {"amf3-large-min.bin", "-268435457.0"},
        {"amf3-bigNum.bin", "1.0715086071862673e+301"},
        {"amf3-float.bin", "3.5"},
        {"amf3-string.bin", R"("String . String")"},
        {"amf3-symbol.bin", R"("foo")"},
        {"amf3-complex-encoded-string-array.bin", R"([5,"Shift テスト","UTF テスト",5])"},
        {"amf3-encoded-string-ref.bin", R"(["this is a テスト","this is a テスト"])"},
        {"amf3-string-ref.bin", R"(["foo","str","foo","str","foo",{"str":"foo"}])"},
        {"amf3-empty-string-ref.bin", R"(["",""])"},
        {"amf3-date.bin", R"({"@amf3":"date","time":0.0})"},
        {"amf3-date-ref.bin", R"([{"@amf3":"date","time":0.0},{"@amf3":"date","time":0.0}])", false},
        {"amf3-xml-doc.bin", R"({"@amf3":"xmldoc","text":"<parent><child prop=\"test\" /></parent>"})"},
        {"amf3-xml.bin", xml},
        {"amf3-xml-ref.bin", xmlPair.c_str(), false},
        {"amf3-byte-array.bin", R"({"@amf3":"bytes","base64":"AAPjgZPjgox0ZXN0QA=="})"},
        {"amf3-byte-array-ref.bin",
         R"([{"@amf3":"bytes","base64":"QVNERg=="},{"@amf3":"bytes","base64":"QVNERg=="}])", false},
        {"amf3-dynamic-object.bin",
         R"({"another_public_property":"a_public_value","nil_property":null,"property_one":"foo"})"},
        {"amf3-hash.bin", R"({"answer":42,"foo":"bar"})"},
        {"amf3-typed-object.bin", TYPED_BAR},
        {"amf3-trait-ref.bin", trait.c_str()},
        {"amf3-empty-array.bin", "[]"},
        {"amf3-primitive-array.bin", "[1,2,3,4,5]"},
        {"amf3-associative-array.bin",
         R"({"@amf3":"array","dense":["bar1","bar2","bar3"],"assoc":{"asdf":"fdsa","foo":"bar","42":"bar"}})"},
        {"amf3-mixed-array.bin", mixed.c_str(), false},
        {"amf3-array-ref.bin", R"([[1,2,3],["a","b","c"],[1,2,3],["a","b","c"]])", false},
        {"amf3-empty-array-ref.bin", "[[],[],[],[]]", false},
        {"amf3-object-ref.bin", R"([[{"foo":"bar"},{"foo":"bar"}],"bar",[{"foo":"bar"},{"foo":"bar"}]])",
         false},
        {"amf3-vector-int.bin", R"({"@amf3":"vector-int","fixed":false,"items":[4,-20,12]})"},
        {"amf3-vector-uint.bin", R"({"@amf3":"vector-uint","fixed":false,"items":[4,20,12]})"},
        {"amf3-vector-double.bin", R"({"@amf3":"vector-double","fixed":false,"items":[4.3,-20.6]})"},
        {"amf3-vector-object.bin", vector.c_str()},
        {"amf3-empty-dictionary.bin", R"({"@amf3":"dictionary","weak":false,"entries":[]})"},
        {"amf3-dictionary.bin", dictionary.c_str()},
        {"amf3-array-collection.bin", collectionA.c_str()},
        {"amf3-complex-array-collection.bin", complexCollection.c_str(), false},
    };
}

// Byte arrays are binary values once decoded.
Value withBinaryBytes(Value value) {
    // Tested before the walk below, because the tagged form is itself an object and would
    // otherwise be taken apart member by member. Kinds other than bytes keep their tagged form,
    // but byte arrays nested inside them are still converted.
    if (Amf3Kind::of(value) == Amf3Kind::BYTES) {
        return Value::binary(Base64::decode(value["base64"].get<std::string>()).value());
    }
    if (value.is_array() || value.is_object()) {
        for (Value& part : value) {
            // Replaces each part in place. The value was passed by copy, so the caller's is
            // untouched.
            part = withBinaryBytes(part);
        }
    }
    return value;
}

TEST(Amf3FixtureTest, DecodesEveryFlashWrittenFile) {
    for (const FlashFile& file : flashFiles()) {
        Bytes bytes = readFixture(std::string("rocketamf/") + file.file);
        auto decoded = Amf3::decode(bytes);
        ASSERT_TRUE(decoded) << file.file << ": " << decoded.error();
        EXPECT_EQ(difference(decoded.value(), withBinaryBytes(parseJson(file.value))), "") << file.file;
        // A file such as amf3-array-ref.bin writes two arrays and then refers back to them. The
        // encoder writes all four in full, so its bytes cannot match and only the decoded value is
        // checked.
        if (file.sameBytes) {
            // Encodes what was decoded, not the expected text, so this is a full round trip of the
            // file.
            auto encoded = Amf3::encode(decoded.value());
            ASSERT_TRUE(encoded) << file.file << ": " << encoded.error();
            EXPECT_TRUE(encoded.value() == bytes) << file.file << " written differently";
        }
    }
}

// The two files no value can stand for: a payload whose length only its class
// knows, and an object that contains itself.
TEST(Amf3FixtureTest, RefusesTheFlashFilesNoCopyCanHold) {
    auto externalizable = Amf3::decode(readFixture("rocketamf/amf3-externalizable.bin"));
    ASSERT_FALSE(externalizable);
    // The message has to name the class, since that is what tells a user which type the decoder
    // has no reader for.
    EXPECT_NE(externalizable.error().find("'ExternalizableTest'"), std::string::npos)
        << externalizable.error();

    auto cycle = Amf3::decode(readFixture("rocketamf/amf3-graph-member.bin"));
    // Values here are trees of copies, and a copy of an object inside itself would have no end, so
    // the decoder must notice the loop and report it.
    ASSERT_FALSE(cycle);
    EXPECT_NE(cycle.error().find("contains it"), std::string::npos) << cycle.error();
}

TEST(Amf3FixtureTest, EveryFlashFileIsCovered) {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fixturePath("rocketamf"))) {
        // The comparison adds 1 for a .bin file and 0 for anything else.
        files += entry.path().extension() == ".bin";
    }
    // The two extra files are the ones that must be refused and so have no row in the table. A new
    // .bin file fails here until it gets a row.
    EXPECT_EQ(files, flashFiles().size() + 2);
}

}  // namespace
}  // namespace platform
