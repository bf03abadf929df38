/*
 * Runs AssetsManager through loading, joining, failing, removing and destruction, with neither
 * real time nor a real network. The fixture joins a virtual clock, a stage and a scripted HTTP
 * client, and a test moves all of them by calling frames or settle. Packaged files and CDN answers
 * come from the same data folder, so one asset can be asked for by either route and compared.
 * Paths, revision, HTTP client and console hook are static settings, which SetUp fills before the
 * manager is made. Told records what a load reports to its caller.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/managers/AssetsManager.h"
#include "core/service/ServiceCaller.h"
#include "core/utils/LogUtil.h"
#include "platform/clock/VirtualClock.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/render/TextureLoader.h"

namespace dromly::testing {
namespace {

using platform::FakeHttpClient;

const std::string PACKAGE = std::string(DROMLY_BINARY_DIR) + "/data";
const std::string CDN = "http://cdn.test/v10.0";
// The picture and its descriptor go together: the xml names the regions that tests then look up as
// textures, such as cube_red.
const std::vector<std::string> BOARD = {"/atlases/board.png", "/atlases/board.xml"};

// A file that cannot be opened yields an empty string, which the callers take to mean that it is
// absent.
std::string packageFile(const std::string& path) {
    std::ifstream in(PACKAGE + path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A stage on the virtual clock, the package of the build's data folder and a
// scripted network serving that same folder from the CDN address.
class AssetsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler holds its own share of the stage and does not refer to the fixture.
        clock.onFrame().add([stage = stage](double seconds) { stage->advanceTime(seconds); });
        AssetsManager::PACKAGE_PATH = PACKAGE;
        AssetsManager::BASE_PATH = ".";
        AssetsManager::REMOTE_BASE_PATH = CDN;
        AssetsManager::GRAPHICS_REV = 0;
        http->setResponder(
            [this](const platform::HttpRequest& request) -> std::optional<FakeHttpClient::Answer> {
                std::string path = request.url.substr(0, request.url.find('?'));
                // Checked before the CDN rule, so a test can replace a packaged file's body or
                // serve an address outside the CDN.
                if (auto broken = brokenBodies.find(path); broken != brokenBodies.end())
                    return FakeHttpClient::Answer::ok(broken->second);
                // Searching backwards from position 0 can match only at the start, which makes
                // this a prefix test.
                if (path.rfind(CDN, 0) != 0)
                    return FakeHttpClient::Answer::ok("", 404);
                std::string bytes = packageFile(path.substr(CDN.size()));
                // An absent file reads as no bytes and becomes a 404; an empty file would be
                // answered the same way.
                return bytes.empty() ? FakeHttpClient::Answer::ok("", 404)
                                     : FakeHttpClient::Answer::ok(bytes);
            });
        ServiceCaller::setHttpClient(http);
        LogUtil::setConsole([this](const std::string& line) { console.push_back(line); });
        assets = std::make_unique<AssetsManager>(*stage, clock);
    }
    // The manager goes first, while the client and console it may use are still set. The console
    // hook captures this fixture and the setting outlives it, so the hook has to be cleared here.
    void TearDown() override {
        assets.reset();
        ServiceCaller::setHttpClient(nullptr);
        LogUtil::setConsole({});
        AssetsManager::PACKAGE_PATH = ".";
        AssetsManager::REMOTE_BASE_PATH = ".";
        AssetsManager::GRAPHICS_REV = 0;
    }

    // The clock steps before the network is polled, so requests started by a step have already
    // been made when that frame's poll runs.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.advanceFrames(1);
            http->poll();
        }
    }
    // Frames until the load ends; false when it never does.
    bool settle(int maxFrames = 120) {
        // The state is tested before each frame, so a load that has already ended costs no frames.
        // The cap keeps a stuck load from hanging the test.
        for (int i = 0; i < maxFrames && assets->isLoading(); ++i)
            frames(1);
        return !assets->isLoading();
    }
    bool logged(const std::string& part) const {
        for (const auto& line : console)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    // Counts by substring, so the same file matches whatever base stands before it and whatever
    // query follows.
    int requestsFor(const std::string& file) const {
        int count = 0;
        for (const auto& request : http->requests())
            count += request.url.find(file) != std::string::npos ? 1 : 0;
        return count;
    }

    platform::VirtualClock clock;
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(320, 240);
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    // Bodies to serve instead of files, keyed by the full address without its query.
    std::map<std::string, std::string> brokenBodies;
    std::vector<std::string> console;
    // Held by pointer so that a test can destroy the manager in the middle of a load. It is built
    // on the stage and the clock, so it must not outlive them.
    std::unique_ptr<AssetsManager> assets;
};

// What one load told its caller.
struct Told {
    std::vector<double> progress;
    int completions = 0;
    // Set at completion, and true only if the last progress reported before it was exactly 1. It
    // stays false when no progress callback was passed to the load.
    bool completedAfterOne = false;

    // Both callbacks capture this object, so a Told must stay in place until its load has ended or
    // the manager is gone.
    AssetsManager::Callback complete() {
        return [this] {
            ++completions;
            completedAfterOne = !progress.empty() && progress.back() == 1.0;
        };
    }
    AssetsManager::ProgressCallback onProgress() {
        return [this](double r) { progress.push_back(r); };
    }
};

// Base and path join with a single slash whether or not the base ends in one, and an empty base
// leaves the path as it is. Zero drops the revision, but a negative one is still written, as in
// /a.png?rev=-3.
TEST(AssetsManagerPaths, CompletePathAddsTheRevisionUnlessItIsZero) {
    struct Case {
        std::string path, base;
        std::int32_t revision;
        std::string address;
    };
    for (const Case& c :
         {Case{"/assets/graphics/mobile/game.atf", ".", 7, "./assets/graphics/mobile/game.atf?rev=7"},
          Case{"/assets/graphics/mobile/game.atf", ".", 0, "./assets/graphics/mobile/game.atf"},
          Case{"/a.png", "http://cdn.test/v10.0", 12, "http://cdn.test/v10.0/a.png?rev=12"},
          Case{"/a.png", "http://cdn.test/v10.0/", 12, "http://cdn.test/v10.0/a.png?rev=12"},
          Case{"/a.png", "", -3, "/a.png?rev=-3"}})
        EXPECT_EQ(AssetsManager::completePath(c.path, c.base, c.revision), c.address) << c.path;
}

// The marker is cut out wherever it stands in the path and selects the remote base:
// /x/:::remote:::y/photo.jpg becomes the CDN address followed by /x/y/photo.jpg. The name and
// extension come from the last path part without its query, so photo.jpg?v=2 gives photo and jpg.
TEST_F(AssetsManagerTest, EntriesTakeTheBaseTheMarkerAndTheGraphicsRevision) {
    AssetsManager::GRAPHICS_REV = 5;
    struct Case {
        std::string path, name, extension, address;
    };
    for (const Case& c :
         {Case{"/atlases/board.png", "board", "png", "./atlases/board.png?rev=5"},
          Case{"/atlases/board.xml", "board", "xml", "./atlases/board.xml?rev=5"},
          Case{":::remote:::/atlases/board.png", "board", "png", CDN + "/atlases/board.png?rev=5"},
          Case{"/x/:::remote:::y/photo.jpg?v=2", "photo", "jpg", CDN + "/x/y/photo.jpg?v=2?rev=5"},
          Case{"/anim/penguin.zip", "penguin", "zip", "./anim/penguin.zip?rev=5"}}) {
        AssetsManager::AssetEntry entry = AssetsManager::assetEntry(c.path);
        EXPECT_EQ(entry.name, c.name) << c.path;
        EXPECT_EQ(entry.extension, c.extension) << c.path;
        EXPECT_EQ(entry.path, c.address) << c.path;
    }
}

TEST_F(AssetsManagerTest, LoadsTheBuildsAtlasWithProgressThenCompletion) {
    Told told;
    EXPECT_TRUE(assets->loadAssets(BOARD, told.complete(), told.onProgress()));
    EXPECT_TRUE(assets->isLoading());
    // Nothing is reported during the call itself when there is work to do; progress arrives with
    // the frames.
    EXPECT_TRUE(told.progress.empty());
    // Pending names carry no extension, so the picture and its descriptor both appear as board.
    EXPECT_EQ(assets->pendingNames(), (std::vector<std::string>{"board", "board"}));
    ASSERT_TRUE(settle());
    EXPECT_EQ(told.completions, 1);
    EXPECT_TRUE(told.completedAfterOne);
    ASSERT_GE(told.progress.size(), 2u);
    // Leaves out the last report, which is the 1 checked above. The earlier ones must not fall and
    // must stay within 0.9, since the rest is kept for the work after the files have arrived.
    for (size_t i = 0; i + 1 < told.progress.size(); ++i) {
        EXPECT_LE(told.progress[i], 0.9);
        EXPECT_LE(told.progress[i], told.progress[i + 1]);
    }
    EXPECT_TRUE(assets->pendingNames().empty());

    ASSERT_TRUE(assets->hasTexture("cube_red"));
    // A region of the atlas's one picture.
    EXPECT_EQ(assets->getTexture("cube_red")->root(), assets->getTexture("cell")->root());
    std::string error;
    // Decodes the same file separately, so the atlas picture's size is compared with the file and
    // not with a number written here.
    auto picture = platform::TextureLoader::decode(PACKAGE + "/atlases/board.png", false, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(assets->getTexture("cube_red")->root()->pixelHeight(), picture->height);
    EXPECT_FALSE(assets->hasTexture("cube_black"));
    EXPECT_EQ(assets->getTexture("cube_black"), nullptr);
    // Finds textures by the start of their names. The first and last results show the order:
    // bomb_area leads and bomb_row ends the five.
    auto bombs = assets->getTextures("bomb_");
    ASSERT_EQ(bombs.size(), 5u);
    EXPECT_EQ(bombs[0], assets->getTexture("bomb_area"));
    EXPECT_EQ(bombs[4], assets->getTexture("bomb_row"));
    EXPECT_TRUE(assets->getTextures("nothing").empty());
    EXPECT_TRUE(assets->hasSkeletalAtlas("board"));
    EXPECT_EQ(assets->assetStore().getTextureAtlas("board")->texture()->root()->pixelWidth(), picture->width);
}

TEST_F(AssetsManagerTest, AListAlreadyLoadedFinishesAtOnce) {
    assets->loadAssets(BOARD);
    ASSERT_TRUE(settle());
    Told told;
    // False means that nothing had to be loaded. Both callbacks have already run when the call
    // returns, because no frame passes before the checks below.
    EXPECT_FALSE(assets->loadAssets(BOARD, told.complete(), told.onProgress()));
    EXPECT_EQ(told.progress, std::vector<double>{1.0});
    EXPECT_EQ(told.completions, 1);
    EXPECT_FALSE(assets->isLoading());
    // Extensions the manager does not load count as present.
    Told other;
    EXPECT_FALSE(assets->loadAssets({"/fonts/font_regular.fnt", "/sounds/match.wav"}, other.complete()));
    EXPECT_EQ(other.completions, 1);
}

// The two lists differ in address but share names and extensions, and that is what makes them the
// same assets. The second call therefore starts no new fetch and takes over the callbacks.
TEST_F(AssetsManagerTest, ARequestForAssetsBeingLoadedJoinsTheRunningLoad) {
    Told first, second;
    std::vector<std::string> remote = {":::remote:::/atlases/board.png", ":::remote:::/atlases/board.xml"};
    EXPECT_TRUE(assets->loadAssets(remote, first.complete(), first.onProgress()));
    EXPECT_TRUE(assets->loadAssets(BOARD, second.complete(), second.onProgress()));
    ASSERT_TRUE(settle());
    EXPECT_EQ(first.completions, 0) << "only the latest caller is told";
    EXPECT_EQ(second.completions, 1);
    EXPECT_TRUE(second.completedAfterOne);
    EXPECT_EQ(requestsFor("/atlases/board.png"), 1);
    EXPECT_EQ(requestsFor("/atlases/board.xml"), 1);
    // Fetched from the remote base, and the same asset as the packaged file.
    EXPECT_EQ(http->requests()[0].url, CDN + "/atlases/board.png");
    EXPECT_EQ(http->requests()[0].method, "GET");
    EXPECT_TRUE(assets->hasTexture("cell"));
    EXPECT_FALSE(assets->loadAssets(BOARD));
}

// The lists overlap in penguin.xml. The second caller is told once, after the union is loaded:
// penguin.png from the first list and the board pair from its own.
TEST_F(AssetsManagerTest, ALoadAskedForMidwayMergesItsMissingFiles) {
    Told first, second;
    assets->loadAssets({"/atlases/penguin.png", "/atlases/penguin.xml"}, first.complete());
    EXPECT_TRUE(assets->loadAssets({"/atlases/penguin.xml", "/atlases/board.png", "/atlases/board.xml"},
                                   second.complete(), second.onProgress()));
    ASSERT_TRUE(settle());
    EXPECT_EQ(first.completions, 0);
    EXPECT_EQ(second.completions, 1);
    EXPECT_TRUE(assets->hasTexture("penguin_body"));
    EXPECT_TRUE(assets->hasTexture("cube_blue"));
}

TEST_F(AssetsManagerTest, ABundleAloneHoldsAtNinetyPercentUntilConverted) {
    Told told;
    double heldSince = -1;
    double completedAt = -1;
    ASSERT_TRUE(assets->loadAssets(
        {"/anim/penguin.zip"},
        [&] {
            ++told.completions;
            completedAt = clock.milliseconds();
        },
        [&](double r) {
            told.progress.push_back(r);
            // Keeps the time of the first 0.9 only, so that the wait is measured from its start.
            if (r == 0.9 && heldSince < 0)
                heldSince = clock.milliseconds();
        }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(told.progress, (std::vector<double>{0.9, 1.0}));
    EXPECT_EQ(told.completions, 1);
    // Virtual milliseconds. Six frames make a tenth of a second, so one frame is about 16.7 ms and
    // a wait of a single frame is enough to pass.
    EXPECT_GE(completedAt - heldSince, 10.0);
    EXPECT_TRUE(assets->hasGAFBundle("penguin"));

    auto clip = assets->createGAFAnimation("penguin");
    ASSERT_NE(clip, nullptr);
    EXPECT_NE(assets->createGAFAnimation("penguin"), clip) << "a new clip every time";
    EXPECT_TRUE(assets->hasGAFAnimation("penguin"));
    // The second argument names the bundle. The clip penguin_blink is found inside penguin, but
    // not when its own name is all that is given.
    EXPECT_TRUE(assets->hasGAFAnimation("penguin_blink", "penguin"));
    EXPECT_FALSE(assets->hasGAFAnimation("penguin_blink"));
    EXPECT_EQ(assets->createGAFAnimation("walrus", "penguin"), nullptr);
    EXPECT_EQ(assets->createGAFAnimation("penguin", "walrus"), nullptr);
    EXPECT_NE(assets->getGAFTexture("ball", "penguin"), nullptr);
    EXPECT_EQ(assets->getGAFTexture("nothing", "penguin"), nullptr);
    // Loaded: bytes and bundle both held.
    EXPECT_FALSE(assets->loadAssets({"/anim/penguin.zip"}));
}

TEST_F(AssetsManagerTest, ABundleThatFailsToConvertIsLoggedAndLoadedAgainLater) {
    // The download succeeds with bytes that are no archive, so the failure comes in the conversion
    // and not in the network.
    brokenBodies[CDN + "/anim/broken.zip"] = "PK this is no zip";
    Told told;
    ASSERT_TRUE(
        assets->loadAssets({":::remote:::/anim/broken.zip", "/atlases/board.png", "/atlases/board.xml"},
                           told.complete(), told.onProgress()));
    ASSERT_TRUE(settle());
    EXPECT_EQ(told.completions, 1);
    EXPECT_TRUE(told.completedAfterOne);
    EXPECT_TRUE(logged("GAF Error:,broken"));
    EXPECT_EQ(assets->createGAFAnimation("broken"), nullptr);
    EXPECT_FALSE(assets->hasGAFAnimation("broken"));
    EXPECT_TRUE(assets->hasTexture("cube_red"));

    // A bundle that failed to convert does not count as loaded, so asking again starts a real load
    // and makes the second request counted below.
    EXPECT_TRUE(assets->loadAssets({":::remote:::/anim/broken.zip"}));
    ASSERT_TRUE(settle());
    EXPECT_EQ(requestsFor("/anim/broken.zip"), 2);
}

// Mixes a missing packaged picture, a remote 404, a missing bundle and one good file. The failures
// hold back neither the completion nor the good file.
TEST_F(AssetsManagerTest, MissingFilesAreSkippedAndTheLoadStillCompletes) {
    Told told;
    ASSERT_TRUE(assets->loadAssets(
        {"/atlases/nothing.png", ":::remote:::/atlases/gone.xml", "/anim/absent.zip", "/atlases/penguin.png"},
        told.complete(), told.onProgress()));
    ASSERT_TRUE(settle());
    EXPECT_EQ(told.completions, 1);
    EXPECT_FALSE(assets->hasTexture("nothing"));
    EXPECT_EQ(assets->createGAFAnimation("absent"), nullptr);
    // A picture without a descriptor is a single texture of its own name.
    ASSERT_TRUE(assets->hasTexture("penguin"));
    EXPECT_EQ(assets->getTexture("penguin")->width(), 256);
    // A bundle that is missing is logged in the same form as one that fails to convert.
    EXPECT_TRUE(logged("GAF Error:,absent"));
}

TEST_F(AssetsManagerTest, RemovedAssetsAreGoneAndLoadAgain) {
    assets->loadAssets({"/atlases/board.png", "/atlases/board.xml", ":::remote:::/anim/penguin.zip"});
    ASSERT_TRUE(settle());
    auto clip = assets->createGAFAnimation("penguin");
    ASSERT_TRUE(clip);
    // The bundle was loaded with the remote marker but is removed by its plain path: removal, like
    // loading, goes by the asset and not by its address.
    assets->removeAssets({"/atlases/board.png", "/atlases/board.xml", "/anim/penguin.zip"});
    EXPECT_FALSE(assets->hasTexture("cube_red"));
    EXPECT_FALSE(assets->hasSkeletalAtlas("board"));
    EXPECT_EQ(assets->createGAFAnimation("penguin"), nullptr);
    EXPECT_EQ(clip->numChildren() > 0, true) << "a clip made before keeps what it shows";

    Told told;
    EXPECT_TRUE(assets->loadAssets({":::remote:::/anim/penguin.zip"}, told.complete()));
    ASSERT_TRUE(settle());
    EXPECT_EQ(told.completions, 1);
    // One request from the first load and one after the removal, so the bytes were not kept.
    EXPECT_EQ(requestsFor("/anim/penguin.zip"), 2);
    EXPECT_NE(assets->createGAFAnimation("penguin"), nullptr);
}

TEST_F(AssetsManagerTest, SkeletalDataRegisterOnceAndArmaturesRunOnTheWorldClock) {
    std::string rig = packageFile("/skeletal/penguinRig.json");
    ASSERT_FALSE(rig.empty());
    platform::Value data = platform::Value::parse(rig);
    platform::Value broken = {{"name", "brokenRig"}, {"armatures", 3}};
    // Of the three entries one is usable: the second has a number where its armatures belong, and
    // the third is no object at all. The bad ones do not stop the good one.
    assets->registerSkeletalAnimations(platform::Value::array({data, broken, 17}));
    // Objects are accepted as well as arrays. The data counts by its own name and not by the key
    // "again", so the list below still holds one name.
    assets->registerSkeletalAnimations(platform::Value::object({{"again", data}}));
    EXPECT_EQ(assets->skeletalDataNames(), std::vector<std::string>{data["name"].get<std::string>()});
    EXPECT_TRUE(logged("Skeletal Error:,brokenRig"));
    EXPECT_TRUE(assets->hasArmature("penguinWave"));
    EXPECT_FALSE(assets->hasArmature("walrusWave"));

    // The skeletal data alone is not enough; an armature also needs the atlas given as the second
    // argument.
    EXPECT_EQ(assets->createArmature("penguinWave", "penguin"), nullptr) << "its atlas is not loaded yet";
    assets->loadAssets({"/atlases/penguin.png", "/atlases/penguin.xml"});
    ASSERT_TRUE(settle());
    ASSERT_TRUE(assets->hasSkeletalAtlas("penguin"));
    auto armature = assets->createArmature("penguinWave", "penguin");
    ASSERT_NE(armature, nullptr);
    EXPECT_TRUE(assets->worldClock().contains(armature.get()));
    double before = assets->worldClock().time();
    frames(6);
    // Six frames at 60 a second make 0.1 seconds, so the world clock follows the virtual clock
    // without being advanced by the test.
    EXPECT_NEAR(assets->worldClock().time() - before, 0.1, 1e-6);
    assets->disposeArmature(armature);
    EXPECT_FALSE(assets->worldClock().contains(armature.get()));
    EXPECT_TRUE(armature->disposed());
    // Passing null is allowed and must simply do nothing.
    assets->disposeArmature(nullptr);
}

TEST_F(AssetsManagerTest, DataLoadsAsPassedAndFailuresReachTheErrorCallback) {
    std::string text;
    auto loader = assets->loadData("atlases/board.xml", [&](platform::DataLoader& l) { text = l.data(); });
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->loading());
    frames(1);
    EXPECT_EQ(text, packageFile("/atlases/board.xml"));

    std::vector<std::string> errors;
    auto onError = [&](const std::string& message) { errors.push_back(message); };
    assets->loadData("atlases/none.json", {}, onError);
    assets->loadData("http://cdn.test/missing.json", {}, onError);
    // The length is given because the first byte is zero, and a plain literal would end there as
    // an empty string.
    brokenBodies["http://cdn.test/data.bin"] = std::string("\x00\x01\x02", 3);
    std::string bytes;
    assets->loadData(
        "http://cdn.test/data.bin?rev=4", [&](platform::DataLoader& l) { bytes = l.data(); }, onError,
        "binary");
    frames(2);
    // One failure is a missing packaged file and the other a 404; both arrive through the same
    // callback.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(bytes, std::string("\x00\x01\x02", 3));
    EXPECT_EQ(http->requests().back().url, "http://cdn.test/data.bin?rev=4") << "no base and no revision";
}

TEST_F(AssetsManagerTest, PhotosAreFetchedOnceAndFitTheirFrame) {
    const std::string photo = CDN + "/atlases/penguin.png?size=big&id=7";
    auto frame = std::make_shared<platform::Image>(platform::Texture::empty(50, 50));
    // The frame is given a size that differs from its 50 by 50 texture, so a later 40 by 30 shows
    // that the new 256 wide picture was fitted to the frame.
    frame->setWidth(40);
    frame->setHeight(30);
    std::vector<platform::TexturePtr> got;
    auto loader = assets->loadPhoto(photo, frame, [&](const platform::TexturePtr& t) { got.push_back(t); });
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(http->requests().back().url, photo);
    frames(2);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(frame->texture(), got[0]);
    EXPECT_FLOAT_EQ(frame->width(), 40);
    EXPECT_FLOAT_EQ(frame->height(), 30);
    EXPECT_EQ(got[0]->width(), 256);

    // Cached by address for the run.
    auto other = std::make_shared<platform::Image>(platform::Texture::empty(10, 10));
    // A cached photo needs no loader, so null is returned here, and the callback has already run
    // by then.
    EXPECT_EQ(assets->loadPhoto(photo, other, [&](const platform::TexturePtr& t) { got.push_back(t); }),
              nullptr);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], got[0]);
    EXPECT_EQ(other->texture(), got[0]);
    EXPECT_FLOAT_EQ(other->width(), 10);
    EXPECT_EQ(requestsFor("penguin.png"), 1);
    EXPECT_EQ(assets->loadPhoto("", frame), nullptr);
}

TEST_F(AssetsManagerTest, APhotoThatIsNoPictureOrLosesItsFrameChangesNothing) {
    // The server answers normally, but the body does not decode as a picture. That goes to the
    // error callback and leaves the frame's texture alone.
    brokenBodies["http://photos.test/bad.png"] = "<html>not found</html>";
    auto frame = std::make_shared<platform::Image>(platform::Texture::empty(50, 50));
    auto before = frame->texture();
    int completions = 0, errors = 0;
    assets->loadPhoto(
        "http://photos.test/bad.png", frame, [&](const platform::TexturePtr&) { ++completions; },
        [&](const std::string&) { ++errors; });
    frames(2);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(frame->texture(), before);

    auto gone = std::make_shared<platform::Image>(platform::Texture::empty(50, 50));
    assets->loadPhoto(CDN + "/atlases/board.png", gone, [&](const platform::TexturePtr&) { ++completions; });
    // The manager does not keep the frame alive. With it gone the completion is not called, yet
    // the picture is still stored under its address, as the last check shows.
    gone.reset();
    frames(2);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(assets->assetStore().hasSingleTexture(CDN + "/atlases/board.png"));
}

TEST_F(AssetsManagerTest, RasterizeHoldsTheDrawingUnderItsName) {
    auto quad = std::make_shared<platform::Quad>(30, 20, 0xff0000);
    quad->setX(100);
    auto texture = assets->rasterize("redBox", quad.get());
    ASSERT_NE(texture, nullptr);
    EXPECT_FLOAT_EQ(texture->width(), 30) << "drawn in its own coordinates";
    EXPECT_FLOAT_EQ(texture->height(), 20);
    EXPECT_EQ(assets->getTexture("redBox"), texture);
    // A name already held returns its texture, so the same drawing is not held twice.
    EXPECT_EQ(assets->rasterize("redBox", quad.get()), texture);
    EXPECT_EQ(assets->rasterize("", quad.get()), nullptr);
    EXPECT_EQ(assets->rasterize("nothing", nullptr), nullptr);
    // A drawing without any area gives no texture.
    auto empty = std::make_shared<platform::Quad>(0, 0);
    EXPECT_EQ(assets->rasterize("empty", empty.get()), nullptr);
}

TEST_F(AssetsManagerTest, AManagerGoneMidLoadCallsNothing) {
    int completions = 0;
    assets->loadAssets({":::remote:::/anim/penguin.zip", "/atlases/board.png"}, [&] { ++completions; });
    frames(1);
    // After one frame the picture is done and the bundle has arrived but is not converted, so
    // destruction will catch it between those two steps.
    ASSERT_EQ(assets->pendingNames(), std::vector<std::string>{"penguin"}) << "the bundle waits to convert";
    assets->loadData("atlases/board.xml", [&](platform::DataLoader&) { ++completions; });
    assets->loadPhoto(CDN + "/atlases/board.png", nullptr,
                      [&](const platform::TexturePtr&) { ++completions; });
    assets.reset();
    // Gives late answers and the waiting conversion time to come in. The callbacks would count
    // here if any still ran.
    frames(10);
    EXPECT_EQ(completions, 0);
}

TEST_F(AssetsManagerTest, VectorClipsAreNotOfThisRuntime) {
    std::string error;
    // The error is checked without running a frame, so it has to be reported during the call.
    assets->loadVectorClip("promo", "/clips/promo.swf", {}, [&](const std::string& e) { error = e; });
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(assets->hasVectorClip("promo"));
}

// The unsupported file is passed over with a log line giving its name and path, while the picture
// beside it loads and the completion comes once.
TEST_F(AssetsManagerTest, AVectorClipInAListIsSkippedWithALine) {
    Told told;
    assets->loadAssets({"/clips/Preloading.swf", "/atlases/penguin.png"}, told.complete(), told.onProgress());
    ASSERT_TRUE(settle());
    EXPECT_EQ(told.completions, 1);
    EXPECT_TRUE(assets->hasTexture("penguin"));
    EXPECT_TRUE(
        logged("AssetsManager,no vector-clip libraries in this runtime,Preloading,/clips/Preloading.swf"));
}

}  // namespace
}  // namespace dromly::testing
