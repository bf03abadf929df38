/*
 * Checks the way pictures, atlases and fonts take from files to textures and glyph metrics. The
 * loader tests write small pictures to a temporary folder or take fixtures, load them, and compare
 * size, pixels and texture identity. The PNG reader is held against SDL_image as its reference,
 * through two helper functions. The font tests go on from registered bitmap fonts to measuring,
 * layout and glyph quads. Failure is expected as an empty result, with a reason where the call
 * takes an error string.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessWindow.h"
#include "Scenes.h"
#include "platform/render/PngReader.h"
#include "platform/render/TextureLoader.h"

namespace {

using namespace platform;

TEST(TextureLoader, AnAtlasComesFromThePngAndTheDescriptorBesideIt) {
    TextureAtlasPtr atlas = scenes::atlas();
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->texture()->width(), 128);
    EXPECT_EQ(atlas->getNames(), (std::vector<std::string>{"coin", "marker", "panel", "ramp"}));
    TexturePtr coin = atlas->getTexture("coin");
    EXPECT_EQ(coin->width(), 20);  // its untrimmed frame
    // Pixels are kept premultiplied: the ramp's half-clear white is half grey.
    const auto& pixels = *atlas->texture()->root()->sourcePixels();
    // Row 40, column 16 of a picture 128 wide, four bytes a pixel: (5120 + 16) * 4 = 20544.
    // Premultiplied white has its colours equal to its alpha, so red is compared with alpha, give
    // or take one step of rounding. The second check is needed because opaque white would pass the
    // first.
    size_t i = (40 * 128 + 16) * 4;
    EXPECT_NEAR(pixels.rgba[i], pixels.rgba[i + 3], 1);
    EXPECT_LT(pixels.rgba[i + 3], 255);
}

TEST(TextureLoader, MissingOrBrokenFilesGiveNothingAndNeverThrow) {
    std::string dir = ::testing::TempDir();
    std::string broken = dir + "/broken.png";
    { std::ofstream(broken) << "not a picture"; }
    EXPECT_FALSE(TextureLoader::loadTexture(dir + "/missing.png"));
    EXPECT_FALSE(TextureLoader::loadTexture(broken));
    // A picture without its descriptor is no atlas.
    std::filesystem::copy_file(scenes::fixture("pixel.png"), dir + "/lonely.png",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_FALSE(TextureLoader::loadAtlas(dir + "/lonely.png"));
    std::ofstream(dir + "/bad.fnt") << "info face=\"Bad\" size=12\ncommon lineHeight=x\n";
    EXPECT_FALSE(TextureLoader::loadBitmapFont(dir + "/bad.fnt"));
}

TEST(TextureLoader, ReadsJpegAndWritesPngThatReadsBackTheSame) {
    std::string dir = ::testing::TempDir();
    ConcreteTexture::Pixels p{8, 4, {}};
    // Red climbs from 0 to 248 in steps of 8 while green falls from 255 to 7, so swapped channels,
    // rows or columns would show in the comparison.
    for (int i = 0; i < 32; ++i)
        for (std::uint8_t v :
             {std::uint8_t(i * 8), std::uint8_t(255 - i * 8), std::uint8_t(100), std::uint8_t(255)})
            p.rgba.push_back(v);
    std::string error;
    ASSERT_TRUE(TextureLoader::savePng(p, dir + "/round.png", error)) << error;
    auto back = TextureLoader::decode(dir + "/round.png", false, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->rgba, p.rgba);

    // The surface borrows the memory of p.rgba instead of copying it, so p must stay alive and
    // keep its size until the surface is freed. The pitch is 8 pixels of 4 bytes, 32.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.rgba.data(), 8, 4, 32, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SaveJPG(s, (dir + "/photo.jpg").c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    TexturePtr jpg = TextureLoader::loadTexture(dir + "/photo.jpg");
    ASSERT_TRUE(jpg);
    // JPEG is lossy, so only the size is compared and not the pixels.
    EXPECT_EQ(jpg->root()->pixelWidth(), 8);
    EXPECT_EQ(jpg->root()->pixelHeight(), 4);
}

TEST(TextureLoader, APictureIsReplacedWholeOrNotAtAll) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "replaced";
    // An earlier run may have left files here, and the folder's entries are counted below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    std::string error;
    ConcreteTexture::Pixels red{2, 2, std::vector<std::uint8_t>(16, 0)};
    for (int i = 0; i < 4; ++i)
        red.rgba[i * 4] = red.rgba[i * 4 + 3] = 255;
    ConcreteTexture::Pixels wide{6, 3, std::vector<std::uint8_t>(72, 200)};
    ASSERT_TRUE(TextureLoader::savePng(red, path, error)) << error;
    ASSERT_TRUE(TextureLoader::savePng(wide, path, error)) << error;
    auto back = TextureLoader::decode(path, false, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 6);
    EXPECT_EQ(back->rgba, wide.rgba);
    // Nothing is left beside the picture it replaced.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1);

    // A write that cannot happen leaves the picture that was there.
    ConcreteTexture::Pixels broken{4, 4, std::vector<std::uint8_t>(3, 0)};
    // A 4 by 4 picture needs 64 bytes and this one has 3, so it must be refused before the picture
    // on the disk is touched.
    EXPECT_FALSE(TextureLoader::savePng(broken, path, error));
    EXPECT_FALSE(TextureLoader::savePng(wide, (dir / "missing" / "shot.png").string(), error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    back = TextureLoader::decode(path, false, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->rgba, wide.rgba);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1);
}

// Reads a whole file without newline translation. A file that cannot be opened gives an empty
// string, which the callers notice only when they use the bytes.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The image library's reading of a file, straight alpha: the reference the
// game's own PNG reading must match.
ConcreteTexture::Pixels throughTheImageLibrary(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // EXPECT does not leave the function, so a failed load goes on with a null surface: the
    // conversion is skipped, SDL ignores the free, and an empty picture is returned.
    EXPECT_TRUE(loaded) << path << ": " << IMG_GetError();
    std::string error;
    auto pixels = loaded ? TextureLoader::toPixels(loaded, path, false, error) : std::nullopt;
    SDL_FreeSurface(loaded);
    return pixels ? std::move(*pixels) : ConcreteTexture::Pixels{};
}

// Every atlas of the build and the fixtures: alpha edges, trimmed frames,
// font pages. Decoded once into the final buffer, premultiplied there.
TEST(PngReader, DecodesAsTheImageLibraryDoesAndPremultipliesEveryPixel) {
    std::vector<std::string> files = {scenes::fixture("atlas.png"), scenes::fixture("pixel.png")};
    // These come from the build folder, so the atlases have to be built before this test runs.
    for (const char* atlas : {"characters", "board", "game"})
        files.push_back(std::string(DROMLY_BINARY_DIR) + "/data/atlases/" + atlas + ".png");
    for (const std::string& path : files) {
        const ConcreteTexture::Pixels reference = throughTheImageLibrary(path);
        std::string error;
        auto straight = PngReader::decode(fileBytes(path), false, error);
        auto premultiplied = PngReader::decode(fileBytes(path), true, error);
        ASSERT_TRUE(straight && premultiplied) << path << ": " << error;
        EXPECT_EQ(straight->width, reference.width) << path;
        EXPECT_EQ(straight->height, reference.height) << path;
        EXPECT_TRUE(straight->rgba == reference.rgba) << path;
        ASSERT_EQ(premultiplied->rgba.size(), reference.rgba.size()) << path;
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < reference.rgba.size(); i += 4) {
            const unsigned alpha = reference.rgba[i + 3];
            // Adding 127 before the division rounds to the nearest value: 201 at alpha 128 is
            // 25728, or 100.9 in 255ths, and 25855 / 255 gives 101 where plain division would give
            // 100. Mismatches are counted so that a bad file gives one message, not one a byte.
            for (std::size_t c = 0; c < 3; ++c)
                wrong += premultiplied->rgba[i + c] != (reference.rgba[i + c] * alpha + 127) / 255;
            wrong += premultiplied->rgba[i + 3] != alpha;
        }
        EXPECT_EQ(wrong, 0u) << path;
        const std::optional<PngReader::Size> size = PngReader::size(fileBytes(path));
        ASSERT_TRUE(size) << path;
        EXPECT_EQ(size->width, reference.width);
        EXPECT_EQ(size->height, reference.height);
    }
}

TEST(PngReader, ATruncatedOrForgedFileIsRefusedWithAReason) {
    const std::string whole = fileBytes(scenes::fixture("atlas.png"));
    std::string error;
    EXPECT_FALSE(PngReader::decode(whole.substr(0, whole.size() / 2), true, error));
    EXPECT_FALSE(error.empty());
    // The header alone gives the size, and no pixels.
    EXPECT_TRUE(PngReader::size(whole.substr(0, 24)));
    // The 24 bytes are the PNG signature (8), the length and type of the header chunk (4 and 4),
    // and the width and height (4 and 4).
    EXPECT_FALSE(PngReader::decode(whole.substr(0, 24), true, error));
    // A header asking for a picture no texture could be is not believed.
    std::string huge = whole;
    // Byte 16 is the highest byte of the big-endian width, so the picture now claims over 2.1
    // billion columns. That is still below the 2^31 - 1 the PNG format allows, so the format's own
    // limit does not rule it out.
    huge[16] = '\x7f';
    EXPECT_FALSE(PngReader::size(huge));
    EXPECT_FALSE(PngReader::decode(huge, true, error));
    // At 37 characters the text is longer than the 24 bytes that carry a size, so its content has
    // to be refused, not its length.
    EXPECT_FALSE(PngReader::size("not a picture at all, but long enough"));
}

// A run that draws nothing needs a picture's size only: the pixels are
// decoded when a renderer first asks for them, the same as they would have been.
TEST(TextureLoader, DeferredPicturesHaveTheirSizeAtOnceAndTheirPixelsWhenFirstAsked) {
    const std::string dir = ::testing::TempDir();
    ConcreteTexture::Pixels p{8, 4, std::vector<std::uint8_t>(128, 180)};
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.rgba.data(), 8, 4, 32, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SaveJPG(s, (dir + "/deferred.jpg").c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    const TexturePtr eager = TextureLoader::loadTexture(scenes::fixture("atlas.png"));
    const TexturePtr eagerPhoto = TextureLoader::loadTexture(dir + "/deferred.jpg");
    ASSERT_TRUE(eager && eagerPhoto);
    EXPECT_FALSE(eager->root()->hasPixelsToDecode());

    // The switch is shared by the whole process. No assertion stands between setting and clearing
    // it, because a failed ASSERT returns from the test and would leave it on for the tests that
    // follow.
    TextureLoader::DEFER_DECODING = true;
    const TexturePtr deferred = TextureLoader::loadTexture(scenes::fixture("atlas.png"));
    const TexturePtr photo = TextureLoader::loadTexture(dir + "/deferred.jpg");
    std::string error;
    const std::string whole = fileBytes(scenes::fixture("atlas.png"));
    // Half the file still holds the whole header, so a texture with a size can be made although
    // its pixels cannot be decoded.
    const TexturePtr broken = TextureLoader::fromBytes(whole.substr(0, whole.size() / 2), error);
    TextureLoader::DEFER_DECODING = false;

    for (const auto& [late, early] : {std::pair{deferred, eager}, std::pair{photo, eagerPhoto}}) {
        ASSERT_TRUE(late);
        // The order matters here: sourcePixels() carries out the pending decoding, so the flag and
        // the size are checked before the first call to it.
        EXPECT_TRUE(late->root()->hasPixelsToDecode());
        EXPECT_EQ(late->root()->pixelWidth(), early->root()->pixelWidth());
        EXPECT_EQ(late->root()->pixelHeight(), early->root()->pixelHeight());
        ASSERT_TRUE(late->root()->sourcePixels());
        EXPECT_FALSE(late->root()->hasPixelsToDecode());
        EXPECT_TRUE(late->root()->sourcePixels()->rgba == early->root()->sourcePixels()->rgba);
    }
    // A file broken past its header is found out when it is decoded: the
    // texture keeps its size and has no pixels (a renderer clears it).
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->root()->pixelWidth(), 128);
    EXPECT_FALSE(broken->root()->sourcePixels());
}

// Two bundles carrying the same atlas picture, or a bundle and an asset list,
// draw from one texture: the same bytes give the texture still in use.
TEST(TextureLoader, TheSameBytesGiveTheTextureStillInUse) {
    // A picture of its own, so no texture of another test holds it.
    const ConcreteTexture::Pixels pixels{3, 5, std::vector<std::uint8_t>(60, 77)};
    const std::string path = ::testing::TempDir() + "/same-bytes.png";
    std::string error;
    ASSERT_TRUE(TextureLoader::savePng(pixels, path, error)) << error;
    const std::string bytes = fileBytes(path);
    TexturePtr first = TextureLoader::fromBytes(bytes, error);
    TexturePtr again = TextureLoader::fromBytes(bytes, error);
    const TexturePtr doubled = TextureLoader::fromBytes(bytes, error, 2);
    ASSERT_TRUE(first && again && doubled) << error;
    EXPECT_EQ(again->root(), first->root());
    EXPECT_NE(doubled->root(), first->root()) << "a picture at another scale is another texture";
    // The id is copied out because first is let go next; the root lives on through again.
    const std::uint64_t id = first->root()->id();
    first.reset();
    EXPECT_EQ(TextureLoader::fromBytes(bytes, error)->root()->id(), id) << "still held by the second";

    // A weak pointer watches the root without holding it. The texture at scale 2 is still alive,
    // but it has a root of its own.
    const std::weak_ptr<ConcreteTexture> held = again->root();
    again.reset();
    EXPECT_TRUE(held.expired()) << "the loader keeps no texture alive";
    // Ids are compared and not addresses, since a freed address may be handed out again.
    EXPECT_NE(TextureLoader::fromBytes(bytes, error)->root()->id(), id)
        << "a new texture once none is in use";
}

TEST(BitmapFont, TextAndXmlDescriptorsReadAlikeAndRegisterUnderTheirFaces) {
    scenes::registerFonts();
    auto text = std::dynamic_pointer_cast<BitmapFont>(TextField::getFont("PixelDigits"));
    auto xml = std::dynamic_pointer_cast<BitmapFont>(TextField::getFont("PixelDigitsXml"));
    ASSERT_TRUE(text);
    ASSERT_TRUE(xml);
    TextFormat f;
    f.size = 12;
    for (const char* s : {"1120", "SCORE: 0", "9"}) {
        EXPECT_EQ(text->measureWidth(s, f), xml->measureWidth(s, f)) << s;
    }
    EXPECT_EQ(text->lineHeight(f), 12);
    EXPECT_EQ(text->kerning('1', '1'), -2);
    f.kerning = false;
    // With advances of 8, "11" is 16 wide without kerning and 14 with the pair's -2. At size 24
    // the kerning must scale along with the advances, which gives 28.
    float loose = text->measureWidth("11", f);
    f.kerning = true;
    EXPECT_EQ(text->measureWidth("11", f), loose - 2);
    f.size = 24;  // twice the size it was made at
    EXPECT_EQ(text->measureWidth("11", f), 2 * (loose - 2));
    EXPECT_TRUE(text->isBitmap());
}

TEST(BitmapFont, AutoSizeAndAlignmentUseItsMetrics) {
    scenes::registerFonts();
    TextField field(10, 10, "1234", "PixelDigits", 12);
    field.setAutoSize(TextFieldAutoSize::BOTH_DIRECTIONS);
    EXPECT_EQ(field.boxWidth(), 32);  // four advances of 8
    EXPECT_EQ(field.boxHeight(), 12);
    TextField right(100, 20, "12", "PixelDigits", 12);
    right.setHAlign(HAlign::RIGHT);
    auto quads = TextField::getFont("PixelDigits")->render(right.layout(), right.format());
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads.back().bounds.x, 100 - 8);  // last glyph's pen position, no offset
    // The text is 32 wide at size 12 and the box is 20, so on one line the size can be at most 12
    // * 20 / 32 = 7.5. Word wrap is off so that the text cannot fit by breaking instead.
    TextField shrink(20, 12, "1234", "PixelDigits", 12);
    shrink.setAutoScale(true);
    shrink.setWordWrap(false);
    EXPECT_LE(shrink.layout().fontSize, 7.5f);
}

TEST(BitmapFont, BrokenDescriptorsAreRefusedWithAReason) {
    // Among these are a descriptor without an info line, one whose character id is no number, and
    // an XML one whose line height is no number.
    for (const char* text :
         {"", "common lineHeight=12\n", "info face=\"A\"\ncommon lineHeight=12\nchar id=x\n",
          "<font><info face=\"A\"/><common lineHeight=\"zz\"/></font>"}) {
        BitmapFont::Descriptor d;
        std::string error;
        EXPECT_FALSE(BitmapFont::parse(text, d, error)) << text;
        EXPECT_FALSE(error.empty());
    }
    // The bytes c3 a9 are one UTF-8 sequence: 3 << 6 plus 0x29 is 0xe9. The byte ff cannot occur
    // in UTF-8 and becomes the replacement character U+FFFD instead of ending the text.
    EXPECT_EQ(BitmapFont::codePoints("a\xc3\xa9\xff"), (std::vector<unsigned>{'a', 0xe9, 0xfffd}));
}

TEST(TtfFont, MeasuresGrowWithSizeAndAnUnreadableFileIsRefused) {
    auto font = TtfFont::load(scenes::TTF_PATH);
    ASSERT_TRUE(font);
    TextFormat small, big;
    small.size = 10;
    big.size = 20;
    // Twice the size should give about twice the width; 1.8 leaves room for widths that do not
    // scale exactly.
    EXPECT_GT(font->measureWidth("Hello", big), 1.8f * font->measureWidth("Hello", small));
    EXPECT_GT(font->lineHeight(big), font->lineHeight(small));
    big.bold = true;
    EXPECT_GT(font->measureWidth("Hello", big), 0);
    EXPECT_FALSE(TtfFont::load(scenes::fixture("atlas.xml")));
}

}  // namespace
