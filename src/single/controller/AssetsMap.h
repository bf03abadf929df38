#pragma once

#include <string>
#include <vector>

#include "platform/display/Texture.h"

namespace dromly {

// The catalogue of what each screen loads, the address of the game data file
// and the resources that travel inside the application package.
//
// The package keeps its art as this runtime reads it: an atlas is a PNG
// picture with its XML descriptor under "/atlases/", an animation bundle a zip
// under "/anim/", a level background a JPEG under "/backgrounds/". Assets are
// known by their file name alone, so these folders only say where the files
// lie. A path that begins with the remote marker is fetched from the remote
// base path the start-up reply names.
class AssetsMap {
public:
    using AssetList = std::vector<std::string>;

    // The bitmap fonts that the feeding pairs with atlas textures: the
    // name a registered font is looked up by, the atlas texture of its
    // glyphs, and its descriptor packaged with the application.
    struct BitmapFontSource {
        std::string fontName;
        std::string texture;
        std::string descriptor;
    };
    static inline const std::vector<BitmapFontSource> BITMAP_FONTS = {
        {"Merge Pro Bold2", "MergeProBold2", "/fonts/MergeProBitmap2.fnt"},
        {"Merge Pro Bold Red", "MergeProBoldRed", "/fonts/MergeProBitmapRed.fnt"},
        {"Merge Pro Bold Yellow", "MergeProBoldYellow", "/fonts/MergeProBitmapYellow.fnt"},
        {"Merge Pro Bold Green", "MergeProBoldGreen", "/fonts/MergeProBitmapGreen.fnt"},
        {"Merge Pro Bold Blue", "MergeProBoldBlue", "/fonts/MergeProBitmapBlue.fnt"},
        {"Merge Pro Bold Purple", "MergeProBoldPurple", "/fonts/MergeProBitmapPurple.fnt"},
        // The packaged bold face again, drawn from the game atlas once it is
        // loaded, so the bars' labels draw in one batch with the bars.
        {"font_bold", "fontBoldOnGame", "/fonts/font_boldOnGame.fnt"}};
    // The bold face the start screen's loading texts use before any bitmap
    // font exists.
    static inline const std::string MERGE_PRO_BOLD = "MergePro-Bold";
    // The packaged faces of the views' texts, by their names ("/fonts/<name>.fnt").
    static inline const std::vector<std::string> PACKAGED_FONTS = {"font_bold", "font_regular", "Verdana"};

    // "/assets/mobileData" (the web: "/assets/webData"), then ".bin" for the
    // compressed AMF3 form or ".json" for its text, by the loading switch.
    static std::string DATA_FILE_PATH();
    static bool dataFileIsBinary();

    static AssetList getCommonAssets();
    static AssetList getStartAssets();
    // The map slices up to the count of this moment.
    static AssetList getMapAssets();
    static AssetList getMinimalMapAtlases(int level);
    static AssetList getMapAnimations();
    static AssetList getEGLAssets();
    static AssetList getGameAssets(const std::string& background = {});
    static AssetList getStoryAssets();
    // The loading cover's tile, read from the application package at once
    // (it shows before anything is loaded); none when the package lacks it.
    static platform::TexturePtr LoadingBackground();
    static inline const std::string LOADING_ATLAS = "loading";
    static inline const std::string LOADING_BACKGROUND = "loadingBackground";
    static AssetList getAllAssets(const std::string& environment = {});
    static std::string getGameBackground(const std::string& background);
    static AssetList getAllGameBackgrounds();
    // The web build loads these before its first screen; the phone has them packaged.
    static AssetList getPreloadingAssets();
    static AssetList getFirstRunAssets(const std::string& background = {});
    // The browser build's first-run cuts a player has outgrown.
    static AssetList getFirstRunAssetsToUnload();

private:
    static void addAtlas(AssetList& list, const std::string& name);
    static std::string bundle(const std::string& name);
    static std::string background(const std::string& name);
};

}  // namespace dromly
