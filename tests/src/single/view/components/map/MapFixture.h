#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/events/GenericEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayersManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/SoundsManager.h"
#include "core/ui/TouchSheet.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/RandomSource.h"
#include "platform/audio/Mixer.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/EventListener.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/render/TextureLoader.h"
#include "single/Context.h"
#include "single/controller/SetupMap.h"
#include "single/model/LevelsModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "single/view/components/map/Map3.h"
#include "tests/src/single/ShellFixture.h"
#include "tests/support/StageShot.h"

namespace dromly::testing {

// Where one level's house stands: its column, whether a new row follows, the
// row's slice, an empty row after it, its mode and its creatures.
struct HousePlace {
    int32_t number = 0;
    int32_t mapPos = 2;
    bool mapNextRow = true;
    int32_t mapSlice = 1;
    bool emptyRowNext = false;
    int32_t emptyRowSliceNum = 0;
    std::string mode = "tasks";
    std::string sliceAnim;
};

inline platform::Value levelRow(const HousePlace& place) {
    platform::Value settings = {{"score", 1000},
                                {"moves", 20},
                                {"objectTypes", {1, 2, 3}},
                                {"mapPos", place.mapPos},
                                {"mapSlice", place.mapSlice},
                                {"mapNextRow", place.mapNextRow},
                                {"emptyRowNext", place.emptyRowNext},
                                {"emptyRowSliceNum", place.emptyRowSliceNum},
                                {"sliceAnim", place.sliceAnim}};
    return platform::Value::array(
        {place.number, place.mode, {30, 60, 100}, settings, {"1 2 3", "3 2 1"}, "0,0", 1});
}

// Levels 1 to `count` in rows of two (columns 1 and 3) and three (0, 2 and
// 4) houses, each row on the next of the six themed slices.
inline std::vector<HousePlace> standardZone(int32_t count, int32_t first = 1) {
    std::vector<HousePlace> places;
    int32_t row = 0, inRow = 0;
    for (int32_t number = first; number < first + count; ++number) {
        const bool wide = row % 2 == 1;
        const int32_t columns = wide ? 3 : 2;
        HousePlace place;
        place.number = number;
        place.mapPos = wide ? inRow * 2 : 1 + inRow * 2;
        place.mapSlice = 1 + row % 6;
        place.mapNextRow = inRow == columns - 1;
        places.push_back(place);
        if (++inRow == columns) {
            inRow = 0;
            ++row;
        }
    }
    return places;
}

// Every table the game ships, and the levels of the scene (none: the
// shipped levels).
inline platform::Value shippedTables(const std::vector<HousePlace>& places) {
    platform::Value tables = platform::Value::object();
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(DROMLY_SOURCE_DIR) + "/data/gamedata")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        tables[entry.path().stem().string()] = platform::Value::parse(text.str());
    }
    if (places.empty())
        return tables;
    // The release limit belongs to the shipped levels, not to the scene's.
    tables["CONFIG"].erase("LEVELS_BATCHING");
    platform::Value levels = platform::Value::array();
    for (const HousePlace& place : places)
        levels.push_back(levelRow(place));
    tables["LEVELS"] = levels;
    return tables;
}

// A new map in a sheet over the whole stage on the screens layer, as the map
// screen holds it, brought up to date.
inline void showMapInSheet(std::shared_ptr<Map3>& map, TouchSheetPtr& sheet,
                           bool forceShowCurrentLevel = true) {
    map = std::make_shared<Map3>();
    sheet = std::make_shared<TouchSheet>(map, AlignUtil::stageRect(), 0);
    sheet->setLockZoom(true);
    map->setMapSheet(sheet);
    Context::layersManager().addChild(sheet, LayersManager::SCREENS_LAYER);
    map->updateMap(false, forceShowCurrentLevel);
}

// The game started as on a phone of the design size, on the virtual clock,
// with the packaged map art, fonts, layout and texts loaded as start-up loads
// them, and the map's tables of the game data.
class MapFixture : public ShellFixture {
protected:
    static inline const std::string DATA = std::string(DROMLY_BINARY_DIR) + "/data";

    void SetUp() override {
        ShellFixture::SetUp();
        AssetsManager::PACKAGE_PATH = DATA;
        startMobile(androidFacts(), 768, 1024);
        firstContext();
        RandomSource::seed(33);
        Map3::ENABLE_ANIMATIONS = true;
        loadArt(loadMapBundle);
        LayoutManager::LAYOUT_DATA = sourceTable("LAYOUT");
        LangManager& lang = Context::langManager();
        lang.loadLangObjects(sourceTable("LOCALES"));
        lang.setLocale("en");
        const platform::Value mapData = sourceTable("MAPDATA");
        Map3::LEVELPH2ZONEMAP = mapData["LEVELPH2ZONEMAP"];
        Map3::BOSSPLACEHOLDERS = mapData["BOSSPLACEHOLDERS"];
        SetupMap::MAX_FUNNEL_LEVEL = 31;
        Context::registerConfig({{"FREE_LIFE_TIME", 1800}, {"MAX_LIVES_SLOTS", 5}});
        Context::livesModel().loadLives({{"lives", 5}, {"lifeSlots", 5}, {"freeLives", 0}});
        console.clear();
    }

    void TearDown() override {
        map.reset();
        sheet.reset();
        Map3::LEVELPH2ZONEMAP = nullptr;
        Map3::BOSSPLACEHOLDERS = nullptr;
        Map3::ENABLE_ANIMATIONS = true;
        SetupMap::FIRST_RUN_SESSION = false;
        SetupMap::MAX_FUNNEL_LEVEL = 0;
        LayoutManager::LAYOUT_DATA = platform::Value::object();
        for (const char* font : {"Merge Pro Bold2", "font_bold", "font_regular"})
            platform::TextField::unregisterFont(font);
        AssetsManager::PACKAGE_PATH = ".";
        ShellFixture::TearDown();
    }

    static platform::Value sourceTable(const std::string& name) {
        std::ifstream in(std::string(DROMLY_SOURCE_DIR) + "/data/gamedata/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        return platform::Value::parse(text.str());
    }

    static std::vector<std::string> atlas(const std::string& name) {
        return {"/atlases/" + name + ".png", "/atlases/" + name + ".xml"};
    }

    // The map's pictures, its bundle and its sounds, and the fonts its texts use.
    void loadArt(bool withBundle = true) {
        std::vector<std::string> assets;
        for (const char* name : {"common", "maps", "mapslices0", "mapslices1"}) {
            for (const std::string& path : atlas(name))
                assets.push_back(path);
        }
        if (withBundle)
            assets.push_back("/anim/" + Map3::MAP_BUNDLE + ".zip");
        bool loaded = false;
        Context::assetsManager().loadAssets(assets, [&] { loaded = true; });
        for (int frame = 0; frame < 240 && !loaded; ++frame)
            clock.advanceFrames(1);
        ASSERT_TRUE(loaded);
        ASSERT_TRUE(platform::TextureLoader::loadBitmapFont(DATA + "/fonts/font_bold.fnt"));
        ASSERT_TRUE(platform::TextureLoader::loadBitmapFont(DATA + "/fonts/font_regular.fnt"));
        registerAtlasFont("MergeProBold2", "/fonts/MergeProBitmap2.fnt");
        SoundsManager& sounds = Context::soundsManager();
        ASSERT_TRUE(
            sounds.loadSound(Map3::REPAIR_SOUND, sounds.mixer().loadSound(DATA + "/sounds/repairHouse.wav")));
    }

    // A bitmap font whose glyph page is a frame of a loaded atlas.
    void registerAtlasFont(const std::string& frame, const std::string& descriptor) {
        std::ifstream in(DATA + descriptor);
        std::stringstream text;
        text << in.rdbuf();
        platform::BitmapFont::Descriptor parsed;
        std::string error;
        ASSERT_TRUE(platform::BitmapFont::parse(text.str(), parsed, error)) << error;
        platform::TexturePtr page = Context::assetsManager().getTexture(frame);
        ASSERT_TRUE(page) << frame;
        const std::string face = parsed.face;
        platform::TextField::registerFont(face,
                                          std::make_shared<platform::BitmapFont>(page, std::move(parsed)));
    }

    void loadLevels(const std::vector<HousePlace>& places) {
        platform::Value rows = platform::Value::array();
        for (const HousePlace& place : places)
            rows.push_back(levelRow(place));
        Context::levelsModel().loadLevels(rows);
    }

    // Stars of levels 1, 2, ... in order.
    void playerWith(const std::vector<int32_t>& stars) {
        platform::Value list = platform::Value::array(), numbers = platform::Value::array();
        for (std::size_t i = 0; i < stars.size(); ++i) {
            list.push_back(stars[i]);
            numbers.push_back(i + 1);
        }
        Context::userModel().loadUserData({{"userId", "p1"}, {"levelNums", numbers}, {"levelStars", list}});
    }

    void showMap(bool forceShowCurrentLevel = true) { showMapInSheet(map, sheet, forceShowCurrentLevel); }

    // Keeps the type and the payload of every event of these types on the bus.
    void record(const std::vector<std::string>& types) {
        for (const std::string& type : types) {
            Context::dispatcher()->addEventListener(
                type, platform::EventListener([this](platform::Event& event) {
                    heard.push_back(event.type());
                    auto* generic = dynamic_cast<GenericEvent*>(&event);
                    payloads.push_back(generic ? generic->toObject() : platform::Value());
                }));
        }
    }

    void dispatch(platform::Event& event) { Context::dispatcher()->dispatchEvent(event); }

    void seconds(double s) { clock.advance(s * 1000); }
    void frames(int count) { clock.advanceFrames(count); }

    bool logged(const std::string& part) const {
        return std::any_of(console.begin(), console.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    // A fixture may start without the map's animation bundle.
    bool loadMapBundle = true;
    std::shared_ptr<Map3> map;
    TouchSheetPtr sheet;
    std::vector<std::string> heard;
    std::vector<platform::Value> payloads;
};

}  // namespace dromly::testing
