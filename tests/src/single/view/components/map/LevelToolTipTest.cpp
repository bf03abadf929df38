// The level tooltip with the packaged art: its stars, the board preview and
// the cache every preview shares, and the two score badges.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/model/FriendsModel.h"
#include "single/view/components/map/LevelFriend.h"
#include "single/view/components/map/LevelThumbnail.h"
#include "single/view/components/map/LevelToolTip.h"

namespace dromly::testing {
namespace {

// One icon drawn into a preview: which, where (the middle of its quad, in
// the texture's points) and how opaque.
struct DrawnIcon {
    std::string name;
    float x;
    float y;
    int alpha;
};

// Takes the fixture's standard row and replaces the colours and the board. Each string of the
// layout is one board row, with its cells parted by spaces.
platform::Value level(int32_t number, std::vector<std::string> layout,
                      std::vector<int32_t> colours = {1, 2, 3}) {
    HousePlace place;
    place.number = number;
    platform::Value row = levelRow(place);
    row[3]["objectTypes"] = colours;
    row[4] = layout;
    return row;
}

class LevelToolTips : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // The cache is static and outlives a test, so it is emptied here and the counts below
        // start from nothing.
        LevelThumbnail::clearCache();
        platform::Value rows = platform::Value::array();
        // Twelve levels share one plain board, enough to ask for more previews than the ten the
        // cache holds.
        for (int32_t number = 1; number <= 12; ++number)
            rows.push_back(level(number, {"1 2 3", "3 2 1"}));
        // Each 6 is a random cube, to be drawn in one of this level's two colours, 2 or 4.
        rows.push_back(level(13, {"6 6 6", "6 6 6"}, {2, 4}));
        // The cell j1 gives two icons, cube 1 and the jelly over it, while 9 and - leave nothing
        // visible.
        rows.push_back(level(14, {"j1 9 2", "- 3 -"}));
        // Random ice blocks: 536 becomes 532 or 534, and 546 becomes 542 or 544, following the
        // colours 2 and 4.
        rows.push_back(level(15, {"536 546 536"}, {2, 4}));
        Context::levelsModel().loadLevels(rows);
    }
    void TearDown() override {
        // The subscription is static as well; dropping it here keeps a test that stopped halfway
        // from passing it on to the next.
        LevelThumbnail::registerContextLossHandler(false);
        LevelThumbnail::clearCache();
        MapFixture::TearDown();
    }

    // The icons drawnIcons() can recognise. A quad of some other icon is left out of its result
    // without notice, so a new type in a test layout has to be added here too.
    static std::vector<std::string> iconNames() {
        std::vector<std::string> names;
        for (int32_t type :
             {1, 2, 3, 4, 5, 8, 9, 11, 12, 13, 14, 15, 100, 101, 102, 103, 104, 532, 534, 542, 544})
            names.push_back(GameObjectFactory::getIconAssetNameById(type));
        return names;
    }

    // The icons recorded in a preview, told apart by where their texture
    // starts in the atlas.
    static std::vector<DrawnIcon> drawnIcons(const platform::RenderTexture& preview) {
        std::vector<DrawnIcon> found;
        for (const auto& batches : preview.recordedDraws().draws) {
            for (const platform::DrawBatch& batch : batches) {
                // Four vertices make one quad. Testing q + 3 against the size skips an incomplete
                // quad and also copes with an empty batch.
                for (std::size_t q = 0; q + 3 < batch.vertices.size(); q += 4) {
                    // Texture coordinates run from 0 to 1, so a start of 2 is replaced by the
                    // first vertex. The smallest u and v give the corner of the icon in the atlas,
                    // and adding a quarter of each position gives the middle of the quad.
                    float u = 2, v = 2, x = 0, y = 0;
                    for (std::size_t i = q; i < q + 4; ++i) {
                        u = std::min(u, batch.vertices[i].u);
                        v = std::min(v, batch.vertices[i].v);
                        x += batch.vertices[i].x / 4;
                        y += batch.vertices[i].y / 4;
                    }
                    for (const std::string& name : iconNames()) {
                        platform::TexturePtr icon = Context::assetsManager().getTexture(name);
                        const platform::Point start = icon->rootTexCoords({0, 0});
                        // The root texture is compared as well as the corner, because icons in two
                        // different atlases can start at the same coordinates.
                        if (icon->root() == batch.texture && std::abs(start.x - u) < 1e-4 &&
                            std::abs(start.y - v) < 1e-4)
                            found.push_back({name, x, y, batch.vertices[q].a});
                    }
                }
            }
        }
        return found;
    }

    // The player's scores of levels 1, 2, ... and the friends'.
    void scores(const std::vector<int32_t>& mine, const platform::Value& friends) {
        platform::Value numbers = platform::Value::array(), stars = platform::Value::array(),
                        high = platform::Value::array();
        // The three lists run in parallel, with entry i standing for level i + 1. A score above 0
        // brings two stars and a score of 0 brings none, so {800} means level 1 with 800 points
        // and two stars.
        for (std::size_t i = 0; i < mine.size(); ++i) {
            numbers.push_back(i + 1);
            stars.push_back(mine[i] > 0 ? 2 : 0);
            high.push_back(mine[i]);
        }
        Context::userModel().loadUserData(
            {{"userId", "me"}, {"levelNums", numbers}, {"levelStars", stars}, {"highScores", high}});
        Context::friendsModel().loadGameFriends(friends);
    }
    // A friend with exactly one level played, whose id doubles as the name.
    static platform::Value friendWith(const std::string& id, int32_t levelNo, int32_t score) {
        return {{"userId", id},
                {"username", id},
                {"levelNums", {levelNo}},
                {"highScores", {score}},
                {"levelStars", {1}}};
    }

    // The tooltip is put on the panels layer before it is updated. It stays there until the caller
    // removes and disposes it, as the tests do at the end of each pass.
    LevelToolTipPtr tooltipOf(int32_t levelNo) {
        auto tooltip = std::make_shared<LevelToolTip>();
        Context::layersManager().addChild(tooltip, LayersManager::PANELS_LAYER);
        tooltip->update(levelNo, {AlignUtil::STAGE_WIDTH / 2.f, 700});
        return tooltip;
    }
};

TEST_F(LevelToolTips, TheTooltipShowsTheLevelItsStarsAndItsBoard) {
    Context::userModel().loadUserData(
        {{"userId", "me"}, {"levelNums", {1, 2, 3}}, {"levelStars", {3, 0, 2}}});
    for (int32_t number : {1, 2, 3}) {
        auto tooltip = tooltipOf(number);
        EXPECT_EQ(tooltip->txtLevelNo()->text(), "Level " + std::to_string(number));
        const int32_t won = Context::userModel().getLevelStars(number);
        // Stars fill from the left: with two won, stars 0 and 1 are full and star 2 is empty.
        for (std::size_t i = 0; i < LevelToolTip::STARS; ++i) {
            ASSERT_TRUE(tooltip->star(i));
            const std::string expected = static_cast<int32_t>(i) < won ? "fullLevelStar" : "emptyLevelStar";
            EXPECT_EQ(tooltip->star(i)->texture(), Context::assetsManager().getTexture(expected))
                << number << " star " << i;
        }
        ASSERT_TRUE(tooltip->levelThumbnail()->preview());
        // The preview shows the very texture the cache holds, not a copy of it.
        EXPECT_EQ(tooltip->levelThumbnail()->preview()->texture(), LevelThumbnail::cache().at(number));
        tooltip->removeFromParent();
        tooltip->dispose();
    }
    EXPECT_FALSE(logged("missing")) << ::testing::PrintToString(console);
}

TEST_F(LevelToolTips, ElevenPreviewsHoldTenTexturesAndFreeOneOfTheFirstTen) {
    auto thumbnail = std::make_shared<LevelThumbnail>();
    // Weak pointers, so that the test itself does not keep a freed texture alive and expired()
    // tells the truth.
    std::vector<std::weak_ptr<platform::RenderTexture>> drawn;
    for (int32_t number = 1; number <= 11; ++number) {
        thumbnail->update(number);
        drawn.push_back(LevelThumbnail::cache().at(number));
        EXPECT_EQ(thumbnail->preview()->texture(), drawn.back().lock());
    }
    EXPECT_EQ(LevelThumbnail::cache().size(), 10u);
    int freed = 0;
    // Which of the first ten goes is left open; the sum only demands that it is a single one.
    for (int32_t number = 1; number <= 10; ++number)
        freed += drawn[number - 1].expired() ? 1 : 0;
    EXPECT_EQ(freed, 1) << "one of the first ten, whose texture is gone";
    EXPECT_FALSE(drawn[10].expired()) << "never the newest";
    EXPECT_TRUE(LevelThumbnail::cache().contains(11));
    // A second look reuses the cached texture.
    thumbnail->update(11);
    EXPECT_EQ(LevelThumbnail::cache().at(11), drawn[10].lock());
    // This count differs from the map's size: eleven previews were drawn and ten are held. Freeing
    // one did not lower it, and the second look at level 11 did not raise it.
    EXPECT_EQ(LevelThumbnail::cacheSize(), 11u);

    // The GPU context was lost: every preview draws again, and ten fit.
    LevelThumbnail::registerContextLossHandler(true);
    Context::assetsManager().assetStore().texturesRestored();
    EXPECT_TRUE(LevelThumbnail::cache().empty());
    // The count starts over together with the cache. Left at 11, it could make the cache free
    // textures before ten new ones are in it.
    EXPECT_EQ(LevelThumbnail::cacheSize(), 0u);
    for (int32_t number = 1; number <= 10; ++number)
        thumbnail->update(number);
    EXPECT_EQ(LevelThumbnail::cache().size(), 10u) << "none freed before the eleventh";
    // Level 12 is the eleventh preview since the loss, so one texture has to make room for it.
    thumbnail->update(12);
    EXPECT_EQ(LevelThumbnail::cache().size(), 10u);
    // Unsubscribed, as when the map screen hides.
    LevelThumbnail::registerContextLossHandler(false);
    Context::assetsManager().assetStore().texturesRestored();
    EXPECT_EQ(LevelThumbnail::cache().size(), 10u);
}

TEST_F(LevelToolTips, ARandomCubeDrawsOneOfTheLevelsColoursTheSameOnEveryLook) {
    int ruleDraws = 0;
    // The game's draws are replaced by a counting one, so a preview that used them would show up
    // in ruleDraws and would shift the random order of the game itself.
    RandomSource::setDraw([&ruleDraws] {
        ++ruleDraws;
        return 0.5;
    });
    auto thumbnail = std::make_shared<LevelThumbnail>();
    thumbnail->update(13);
    EXPECT_EQ(ruleDraws, 0) << "a picture's draws leave the game's rule draws alone";
    const platform::RenderTexturePtr first = LevelThumbnail::cache().at(13);
    const std::vector<DrawnIcon> icons = drawnIcons(*first);
    // Two rows of three random cubes make six icons.
    ASSERT_EQ(icons.size(), 6u);
    for (const DrawnIcon& icon : icons)
        EXPECT_TRUE(icon.name == "icons/icon002" || icon.name == "icons/icon004") << icon.name;
    thumbnail->update(13);
    EXPECT_EQ(LevelThumbnail::cache().at(13), first) << "not drawn again";
    EXPECT_EQ(drawnIcons(*first).size(), 6u);
}

TEST_F(LevelToolTips, ARandomIceBlockShowsABlockOfOneOfTheLevelsColoursPlainOrHoldingItsJewel) {
    auto thumbnail = std::make_shared<LevelThumbnail>();
    thumbnail->update(15);
    // A multiset, since both 536 cells may come out in the same colour and still have to count as
    // two.
    std::multiset<std::string> names;
    for (const DrawnIcon& icon : drawnIcons(*LevelThumbnail::cache().at(15)))
        names.insert(icon.name);
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(names.count("icons/icon532") + names.count("icons/icon534"), 2u);
    EXPECT_EQ(names.count("icons/icon542") + names.count("icons/icon544"), 1u);
}

TEST_F(LevelToolTips, JellyLiesOverItsCubeAndAHoleLeavesItsPlaceEmpty) {
    auto thumbnail = std::make_shared<LevelThumbnail>();
    thumbnail->update(14);
    const std::vector<DrawnIcon> icons = drawnIcons(*LevelThumbnail::cache().at(14));
    std::vector<std::string> visible;
    // An icon can be recorded with an alpha of 0, so being in the list does not yet mean being
    // seen.
    for (const DrawnIcon& icon : icons) {
        if (icon.alpha > 0)
            visible.push_back(icon.name);
    }
    // From the bottom row up: the green cube, then the red one with its jelly
    // drawn after it, then the yellow one; the hole shows nothing.
    EXPECT_EQ(visible,
              (std::vector<std::string>{"icons/icon003", "icons/icon001", "icons/icon008", "icons/icon002"}));
    const auto at = [&](const std::string& name) {
        return std::find_if(icons.begin(), icons.end(), [&](const DrawnIcon& i) { return i.name == name; });
    };
    // The quads differ by what the atlas trimmed off each drawing.
    EXPECT_NEAR(at("icons/icon008")->x, at("icons/icon001")->x, 1) << "on the same point";
    EXPECT_NEAR(at("icons/icon008")->y, at("icons/icon001")->y, 1);
    // The quads are recorded in the preview's own points, so the layout's rectangle for the
    // thumbnail bounds them directly from 0 to its width and height.
    const platform::Rectangle box = LayoutManager::askRectangle("LevelToolTip.levelThumbnail");
    for (const DrawnIcon& icon : icons) {
        EXPECT_GE(icon.x, 0);
        EXPECT_LE(icon.x, box.width) << "scaled down into the preview";
        EXPECT_LE(icon.y, box.height);
    }
}

TEST_F(LevelToolTips, NoPreviewNorTooltipOnAFirstRunBeforeTwoLevelsAreWon) {
    SetupMap::FIRST_RUN_SESSION = true;
    // One level with stars is not enough in a first run; the second list, {2, 1}, has two and
    // lifts the ban.
    playerWith({2});
    EXPECT_FALSE(LevelThumbnail::previewsAllowed());
    auto thumbnail = std::make_shared<LevelThumbnail>();
    thumbnail->update(1);
    EXPECT_FALSE(thumbnail->preview());
    EXPECT_TRUE(LevelThumbnail::cache().empty());
    playerWith({2, 1});
    EXPECT_TRUE(LevelThumbnail::previewsAllowed());
}

TEST_F(LevelToolTips, TheHigherScoreIsMarkedAndStandsInThePlayersPlace) {
    struct Case {
        const char* what;
        int32_t mine;
        std::optional<int32_t> friends;
        bool mineBest;
        bool friendBest;
        bool friendShown;
    };
    const platform::Point mineAt = LayoutManager::askPoint("LevelToolTip.myLevelScore");
    const platform::Point otherAt = LayoutManager::askPoint("LevelToolTip.opponentScore");
    for (const Case& c : {Case{"the friend leads", 800, 1500, false, true, true},
                          Case{"the player leads", 2000, 1500, true, false, true},
                          Case{"level pegging", 900, 900, false, false, true},
                          Case{"no friend scored", 1000, std::nullopt, true, false, false},
                          Case{"nobody scored", 0, std::nullopt, false, false, false}}) {
        // The list always holds a friend who has only level 2, with a score of 0. So "no friend
        // scored" is tested with a friend present, not with an empty list.
        platform::Value friends = platform::Value::array({friendWith("f0", 2, 0)});
        if (c.friends)
            friends.push_back(friendWith("f1", 1, *c.friends));
        scores({c.mine}, friends);
        auto tooltip = tooltipOf(1);
        const LevelFriend& mine = *tooltip->myLevelScore();
        const LevelFriend& other = *tooltip->opponentScore();
        // A tie of 900 to 900 marks neither badge, yet the friend's badge still shows. A score of
        // 0 with no rival is not marked either.
        EXPECT_EQ(mine.isBest(), c.mineBest) << c.what;
        EXPECT_EQ(other.isBest(), c.friendBest) << c.what;
        EXPECT_EQ(other.visible(), c.friendShown) << c.what;
        EXPECT_EQ(mine.frame()->texture(),
                  Context::assetsManager().getTexture(c.mineBest ? "levelFriendBest" : "levelFriend"))
            << c.what;
        // The badges trade places only when the friend leads; in a tie, or with no rival, the
        // player's badge keeps its own place.
        const LevelFriend& first = c.friendBest ? other : mine;
        const LevelFriend& second = c.friendBest ? mine : other;
        EXPECT_EQ(first.x(), mineAt.x) << c.what;
        EXPECT_EQ(first.y(), mineAt.y) << c.what;
        EXPECT_EQ(second.x(), otherAt.x) << c.what;
        EXPECT_EQ(second.y(), otherAt.y) << c.what;
        tooltip->removeFromParent();
        tooltip->dispose();
    }
}

TEST_F(LevelToolTips, ScoresAreShortenedAboveAThousand) {
    struct Case {
        int32_t score;
        const char* shown;
    };
    // Shortening begins above 1000, so 1000 itself stays whole. One decimal is kept: 12345 is
    // 12.345 thousands and reads "12.3k", and from the millions on the letter is M.
    for (const Case& c : {Case{1500, "1.5k"}, Case{1000, "1000"}, Case{999, "999"}, Case{12345, "12.3k"},
                          Case{2500000, "2.5M"}}) {
        scores({c.score}, platform::Value::array());
        LevelFriend badge;
        EXPECT_EQ(badge.update(Context::friendsModel().myself(), 1), c.score);
        EXPECT_EQ(badge.txtScore()->text(), c.shown) << c.score;
        EXPECT_TRUE(badge.visible());
        EXPECT_FALSE(badge.isBest());
    }
    LevelFriend nobody;
    // Without a user the result is 0 and the badge hides, even when the third argument is true.
    EXPECT_EQ(nobody.update(nullptr, 1, true), 0);
    EXPECT_FALSE(nobody.visible());
}

}  // namespace
}  // namespace dromly::testing
