/*
 * Builds the lists of asset paths for the stages of the game, such as the map, a level, the story
 * and a first run, and names the data file. An atlas adds two entries to a list, its picture and
 * its description, while a bundle or a background adds one. The list methods load nothing
 * themselves; only the loading background is fetched here. Lists overlap, so the same path can
 * appear in several of them.
 */
#include "single/controller/AssetsMap.h"

#include "core/managers/AssetsManager.h"
#include "core/managers/ScreensManager.h"
#include "core/utils/LogUtil.h"
#include "platform/display/TextureAtlas.h"
#include "platform/render/TextureLoader.h"
#include "single/Context.h"
#include "single/controller/SetupMap.h"
#include "single/model/UserModel.h"

namespace dromly {

namespace {

const std::string ATLASES = "/atlases/";
const std::string BUNDLES = "/anim/";
const std::string BACKGROUNDS = "/backgrounds/";
const int GAME_BACKGROUND_COUNT = 12;

void append(AssetsMap::AssetList& list, const AssetsMap::AssetList& more) {
    list.insert(list.end(), more.begin(), more.end());
}

}  // namespace

// The extension follows the same switch that dataFileIsBinary() reports, so a caller that picks
// its parser by that method agrees with the path given here.
std::string AssetsMap::DATA_FILE_PATH() {
    std::string path = Context::isMobile() ? "/assets/mobileData" : "/assets/webData";
    return path + (dataFileIsBinary() ? ".bin" : ".json");
}

bool AssetsMap::dataFileIsBinary() {
    return SetupMap::OPTIMIZE_LOADING_TIME;
}

// Both files share one base name: "game" adds /atlases/game.png and then /atlases/game.xml.
void AssetsMap::addAtlas(AssetList& list, const std::string& name) {
    list.push_back(ATLASES + name + ".png");
    list.push_back(ATLASES + name + ".xml");
}

std::string AssetsMap::bundle(const std::string& name) {
    return BUNDLES + name + ".zip";
}

std::string AssetsMap::background(const std::string& name) {
    return BACKGROUNDS + name + ".jpg";
}

AssetsMap::AssetList AssetsMap::getCommonAssets() {
    // These two start with the remote marker instead of one of the folders above, so they can't be
    // built with the path helpers.
    AssetList list = {AssetsManager::REMOTE_MARKER + "/assets/graphics/f_logo.png",
                      AssetsManager::REMOTE_MARKER + "/assets/graphics/apple_btn.png"};
    addAtlas(list, "common");
    list.push_back(bundle("game_common1"));
    list.push_back(bundle("game_characters"));
    addAtlas(list, "game");
    return list;
}

AssetsMap::AssetList AssetsMap::getStartAssets() {
    AssetList list;
    addAtlas(list, "startup");
    return list;
}

AssetsMap::AssetList AssetsMap::getMapAssets() {
    AssetList list;
    addAtlas(list, "maps");
    list.push_back(bundle("game_map1"));
    addAtlas(list, "mapslices0");
    addAtlas(list, "sale");
    // The daily bonus machine opens on the map only.
    addAtlas(list, "slots");
    // The bars, controls and panels this game switches off or never opens,
    // ready for a switch turned on or a panel asked for by its id.
    addAtlas(list, "optional");
    // Counting starts at 1 because mapslices0 is already in the list; the bound is inclusive, and
    // a maximum of 0 adds nothing.
    for (int i = 1; i <= SetupMap::MAX_MAP_SLICE_ATLAS_NO; ++i)
        addAtlas(list, "mapslices" + std::to_string(i));
    return list;
}

// The argument is ignored: the result is the full map list, whatever number is passed.
AssetsMap::AssetList AssetsMap::getMinimalMapAtlases(int) {
    return getMapAssets();
}

AssetsMap::AssetList AssetsMap::getMapAnimations() {
    AssetList list;
    addAtlas(list, "mapsanim");
    return list;
}

// The loop's clips, and its atlas for the map button and the rewards' icons.
AssetsMap::AssetList AssetsMap::getEGLAssets() {
    AssetList list = {bundle("egl")};
    addAtlas(list, "egl");
    return list;
}

AssetsMap::AssetList AssetsMap::getGameAssets(const std::string& background) {
    AssetList list;
    addAtlas(list, "game");
    list.push_back(bundle("game_objects1"));
    // The goal icons the goals bar and the goal alert show.
    addAtlas(list, "board");
    // The background comes as a bare name, so "back3" becomes /backgrounds/back3.jpg. An empty
    // name leaves the entry out, since it would otherwise give the path /backgrounds/.jpg.
    if (!background.empty())
        list.push_back(getGameBackground(background));
    addAtlas(list, "sale");
    list.push_back(bundle("LevelEndings"));
    list.push_back(bundle("game_characters"));
    return list;
}

AssetsMap::AssetList AssetsMap::getStoryAssets() {
    AssetList list;
    addAtlas(list, "story1");
    addAtlas(list, "story2");
    return list;
}

// Loads the atlas by its full package path and picks one tile from it. A missing atlas and a
// missing tile end the same way, with a log line and a null result, so callers must check for
// null.
platform::TexturePtr AssetsMap::LoadingBackground() {
    const std::string path = AssetsManager::PACKAGE_PATH + ATLASES + LOADING_ATLAS + ".png";
    platform::TextureAtlasPtr atlas = platform::TextureLoader::loadAtlas(path);
    platform::TexturePtr tile = atlas ? atlas->getTexture(LOADING_BACKGROUND) : nullptr;
    if (!tile)
        LogUtil::log("AssetsMap", "missing texture", LOADING_BACKGROUND);
    return tile;
}

// The name is ignored and no background is included. Repeats are kept: the "game" atlas and the
// game_characters bundle come from both the common and the game lists, and the "sale" atlas from
// both the map and the game lists.
AssetsMap::AssetList AssetsMap::getAllAssets(const std::string&) {
    AssetList list = getCommonAssets();
    append(list, getMapAssets());
    append(list, getGameAssets());
    append(list, getStoryAssets());
    return list;
}

std::string AssetsMap::getGameBackground(const std::string& name) {
    return background(name);
}

// Names run from back1 to back12, without a back0, so the count is also the highest number.
AssetsMap::AssetList AssetsMap::getAllGameBackgrounds() {
    AssetList list;
    for (int i = 1; i <= GAME_BACKGROUND_COUNT; ++i)
        list.push_back(background("back" + std::to_string(i)));
    return list;
}

// A subset of the common and map lists; on mobile it is empty.
AssetsMap::AssetList AssetsMap::getPreloadingAssets() {
    if (Context::isMobile())
        return {};
    AssetList list;
    addAtlas(list, "common");
    list.push_back(bundle("game_map1"));
    addAtlas(list, "mapslices0");
    addAtlas(list, "maps");
    return list;
}

AssetsMap::AssetList AssetsMap::getFirstRunAssets(const std::string& background) {
    if (Context::isMobile())
        return {};
    AssetList list;
    addAtlas(list, "first_run/first_run");
    list.push_back(bundle("game_common1"));
    // The first-run cuts of these bundles carry the names of the full ones.
    list.push_back(bundle("first_run/game_objects1"));
    list.push_back(bundle("first_run/game_characters"));
    if (!background.empty())
        list.push_back(getGameBackground(background));
    return list;
}

// The paths must stay identical to those in getFirstRunAssets(), or they would name bundles that
// were not listed there. Each bundle is named at one progress value only: objects at 1, characters
// at 2. At 0, or from 3 on, the list is empty, as it is on mobile and outside a first-run session.
AssetsMap::AssetList AssetsMap::getFirstRunAssetsToUnload() {
    if (Context::isMobile() || !SetupMap::FIRST_RUN_SESSION)
        return {};
    switch (Context::userModel().maxCompletedLevel()) {
        case 1:
            return {bundle("first_run/game_objects1")};
        case 2:
            return {bundle("first_run/game_characters")};
        default:
            return {};
    }
}

}  // namespace dromly
