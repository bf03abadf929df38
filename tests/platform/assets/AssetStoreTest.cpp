/*
 * Loads packaged files and faked downloads through the asset store and its single-file loader,
 * then checks what is kept and under which name. Time comes from a VirtualClock and downloads from
 * a FakeHttpClient, so a load moves on when a test advances a frame or polls, with no real
 * waiting. The loading tests keep one order: enqueue, loadQueue with a progress callback, frames
 * or polls, then the results. The ratios passed to that callback show how finished files are
 * counted. Two further tests check how addresses are split and resolved, without loading.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/assets/AssetStore.h"
#include "platform/assets/DataLoader.h"
#include "platform/clock/VirtualClock.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/render/TextureLoader.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace platform;

const std::string PACKAGE = std::string(DROMLY_BINARY_DIR) + "/data";

struct NameCase {
    std::string address;
    std::string name;
    std::string extension;
};

// The query goes before the last slash is looked for, so "/x/photo.png?u=/y/z.jpg" is "photo" and
// not "z". An ending that is empty or has a space in it is no extension: its dot then stays in the
// name, as in "odd.a b". The extension keeps its case.
TEST(AssetStore, NamesAFileByItsBaseName) {
    for (const NameCase& c : {
             NameCase{"./atlases/board.png?rev=7", "board", "png"},
             NameCase{"http://cdn.test/v10.0/anim/penguin.zip", "penguin", "zip"},
             NameCase{"C:\\art\\icon.JPG", "icon", "JPG"},
             NameCase{"/a/b.c.d.xml", "b.c.d", "xml"},
             NameCase{"/a/no_extension", "no_extension", ""},
             NameCase{"/a/odd.a b", "odd.a b", ""},
             NameCase{"/a/trailing.", "trailing.", ""},
             NameCase{"/x/photo.png?u=/y/z.jpg", "photo", "png"},
             NameCase{"sound-fx_2.ogg", "sound-fx_2", "ogg"},
         }) {
        EXPECT_EQ(AssetStore::nameOf(c.address), c.name) << c.address;
        EXPECT_EQ(AssetStore::extensionOf(c.address), c.extension) << c.address;
    }
}

TEST(DataLoader, TellsFilesFromDownloads) {
    EXPECT_EQ(DataLoader::localPath("./atlases/board.png?rev=3", "/pkg"), "/pkg/atlases/board.png");
    EXPECT_EQ(DataLoader::localPath("atlases/board.png", "/pkg/"), "/pkg/atlases/board.png");
    EXPECT_EQ(DataLoader::localPath("file:///tmp/a.xml", "/pkg"), "/tmp/a.xml");
    EXPECT_EQ(DataLoader::localPath("/abs/a.xml", "/pkg"), "/abs/a.xml");
    EXPECT_EQ(DataLoader::localPath("https://cdn.test/a.png", "/pkg"), std::nullopt);
    EXPECT_TRUE(DataLoader::isRemote("http://cdn.test/a.png"));
    EXPECT_FALSE(DataLoader::isRemote("httpish/a.png"));
}

// The store is given pointers to the clock and the client, so both are declared before it: they
// are built first and destroyed after it.
struct StoreWorld {
    VirtualClock clock;
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    AssetStore store{AssetSource{&clock, [this] { return http.get(); }, PACKAGE}};
    std::vector<double> ratios;

    // One frame moves local reads on, then one poll delivers downloads. The frame limit turns a
    // load that never finishes into a failed check instead of an endless loop, so callers check
    // isLoading() afterwards.
    void run(int maxFrames = 60) {
        for (int frame = 0; frame < maxFrames && store.isLoading(); ++frame) {
            clock.advanceFrames(1);
            http->poll();
        }
    }
};

TEST(AssetStore, PairsPictureAndDescriptorIntoAnAtlasAndReportsProgress) {
    StoreWorld world;
    world.store.enqueue("./atlases/board.xml");
    world.store.enqueue("./atlases/board.png");
    world.store.enqueue("./sounds/sounds.zip");
    world.store.loadQueue([&](double r) { world.ratios.push_back(r); });
    EXPECT_TRUE(world.ratios.empty()) << "nothing is read inside loadQueue";
    world.run();
    EXPECT_FALSE(world.store.isLoading());
    ASSERT_EQ(world.ratios.size(), 3u);
    EXPECT_NEAR(world.ratios[0], 1.0 / 3, 1e-9);
    EXPECT_NEAR(world.ratios[1], 2.0 / 3, 1e-9);
    EXPECT_EQ(world.ratios[2], 1.0);
    ASSERT_TRUE(world.store.getTextureAtlas("board"));
    EXPECT_FALSE(world.store.hasSingleTexture("board")) << "the picture became the atlas's texture";
    std::string error;
    // Decoded separately from the store, so that the atlas's width is compared with the file
    // itself and not with a number written here.
    auto picture = TextureLoader::decode(PACKAGE + "/atlases/board.png", false, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(world.store.getTextureAtlas("board")->texture()->root()->pixelWidth(), picture->width);
    ASSERT_TRUE(world.store.getTexture("cube_red"));
    EXPECT_EQ(
        world.store.getTextureNames("bomb_"),
        (std::vector<std::string>{"bomb_area", "bomb_colour", "bomb_column", "bomb_cross", "bomb_row"}));
    ASSERT_TRUE(world.store.getByteArray("sounds"));
    // A zip starts with "PK": the archive is kept as raw bytes, not unpacked.
    EXPECT_EQ(world.store.getByteArray("sounds")->substr(0, 2), "PK");
}

// With two connections and four addresses, "a" and "b" are requested at once and "c" and "d" wait.
// A failed file must free its connection and count as finished, or the queue would stall and the
// ratio never reach 1.
TEST(AssetStore, KeepsToItsConnectionsAndSkipsWhatFails) {
    StoreWorld world;
    world.store.setNumConnections(2);
    for (const char* name : {"a", "b", "c", "d"})
        world.store.enqueue(std::string("http://cdn.test/") + name + ".png");
    world.store.loadQueue([&](double r) { world.ratios.push_back(r); });
    EXPECT_EQ(world.http->requests().size(), 2u);
    // A broken picture, a server error, a network failure and one real picture.
    std::string png = *DataLoader::localPath("atlases/penguin.png", PACKAGE);
    std::ifstream in(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    world.http->answerNext(FakeHttpClient::Answer::ok("not a picture"));
    world.http->answerNext(FakeHttpClient::Answer::ok("", 404));
    world.http->poll();
    // The two answers, though both useless, let "c" and "d" start by the time poll returns.
    EXPECT_EQ(world.http->requests().size(), 4u);
    world.http->answerNext(FakeHttpClient::Answer::error(HttpError::Kind::CouldNotConnect));
    world.http->answerNext(FakeHttpClient::Answer::ok(bytes));
    world.http->poll();
    EXPECT_FALSE(world.store.isLoading());
    // Quarters are exact in binary, so these ratios can be compared directly, unlike the thirds of
    // the atlas test.
    EXPECT_EQ(world.ratios, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    EXPECT_FALSE(world.store.getTexture("a"));
    EXPECT_FALSE(world.store.getTexture("c"));
    ASSERT_TRUE(world.store.getTexture("d"));
    EXPECT_EQ(world.store.getTexture("d")->width(), 256);
}

TEST(AssetStore, FilesEnqueuedDuringARunJoinIt) {
    StoreWorld world;
    world.store.enqueue("./atlases/penguin.png");
    world.store.loadQueue([&](double r) { world.ratios.push_back(r); });
    world.store.enqueue("./atlases/penguin.xml");
    // The minus sign tells the two callbacks apart: a positive ratio in the list would mean that
    // the first one was still being called.
    world.store.loadQueue([&](double r) { world.ratios.push_back(-r); });
    world.run();
    // The later callback took over, and 1 came once both were in.
    EXPECT_EQ(world.ratios, (std::vector<double>{-0.5, -1.0}));
    EXPECT_TRUE(world.store.getTextureAtlas("penguin"));
}

TEST(AssetStore, ADescriptorWithoutItsPictureMakesNoAtlas) {
    TempFolder folder;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // store reads it.
    std::ofstream(folder.path() / "lonely.xml") << "<TextureAtlas imagePath=\"gone.png\"></TextureAtlas>";
    VirtualClock clock;
    // No HTTP client is supplied, as both files are local. One lacks its picture and the other
    // doesn't exist, yet the run has to end.
    AssetStore store(AssetSource{&clock, {}, folder.path().string()});
    store.enqueue("lonely.xml");
    store.enqueue("missing.png");
    store.loadQueue({});
    clock.advanceFrames(2);
    EXPECT_FALSE(store.isLoading());
    EXPECT_FALSE(store.getTextureAtlas("lonely"));
    EXPECT_FALSE(store.getTexture("missing"));
}

// The loader has to survive between load and the frame that delivers its data, even when its
// caller keeps no pointer, and has to be released once the callback has run.
TEST(DataLoader, KeepsItselfAliveAndCanBeClosed) {
    VirtualClock clock;
    std::string read;
    std::weak_ptr<DataLoader> weak;
    {
        auto loader = std::make_shared<DataLoader>(AssetSource{&clock, {}, PACKAGE}, "atlases/board.xml");
        weak = loader;
        loader->load([&](DataLoader& l) { read = l.data(); }, [](const std::string&) {});
    }
    EXPECT_FALSE(weak.expired());
    clock.advanceFrames(1);
    EXPECT_NE(read.find("<TextureAtlas"), std::string::npos);
    EXPECT_TRUE(weak.expired());

    bool called = false;
    auto closed = std::make_shared<DataLoader>(AssetSource{&clock, {}, PACKAGE}, "atlases/board.xml");
    closed->load([&](DataLoader&) { called = true; }, [&](const std::string&) { called = true; });
    // Closing before the frame silences the success and the error callback alike.
    closed->close();
    clock.advanceFrames(1);
    EXPECT_FALSE(called);

    std::string error;
    auto remote = std::make_shared<DataLoader>(AssetSource{&clock, {}, PACKAGE}, "https://cdn.test/a.json");
    remote->load([](DataLoader&) {}, [&](const std::string& message) { error = message; });
    // An error known from the start still waits for the next frame, so callers never get a
    // callback before load has returned.
    EXPECT_EQ(error, "") << "not inside load";
    clock.advanceFrames(1);
    EXPECT_NE(error.find("no HTTP client"), std::string::npos);
}

}  // namespace
