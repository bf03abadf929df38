/*
 * Checks the game's own JSON tables through the managers that read them, so a missing text or
 * layout record fails here and not on screen. The language tests load the LOCALES table into a
 * fresh LangManager and choose a locale before asking for texts. The layout test puts the LAYOUT
 * table into static data shared by the whole program, and so has to clear it again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "platform/value/Value.h"

namespace dromly {
namespace {

using platform::Value;

// Takes the bare table name: LOCALES becomes data/gamedata/LOCALES.json under the source
// directory, not the build folder. The whole file is read into a string before it is parsed.
Value table(const std::string& name) {
    std::ifstream in(std::filesystem::path(DROMLY_SOURCE_DIR) / "data" / "gamedata" / (name + ".json"));
    return Value::parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// The framework's own texts: alerts, server errors, buttons, panels and the
// notification the controller schedules.
const std::set<std::string> FRAMEWORK_KEYS = {"alert_serverError_title",
                                              "alert_serverError_offline",
                                              "alert_serverError_gameData",
                                              "alert_updateApp_forced_title",
                                              "alert_updateApp_forced_body",
                                              "alert_updateApp_soft_title",
                                              "alert_updateApp_soft_body",
                                              "alert_connect_title",
                                              "alert_connect_body",
                                              "button_ok",
                                              "button_cancel",
                                              "button_yes",
                                              "button_no",
                                              "button_update",
                                              "button_skipUpdate",
                                              "panel_connecting_title",
                                              "panel_connecting_body",
                                              "panel_connecting_error_title",
                                              "panel_permissions_title",
                                              "panel_permissions_body",
                                              "panel_share_beatBoss_title",
                                              "panel_share_beatBoss_subtitle",
                                              "panel_share_beatBoss_footer",
                                              "panel_share_unlockZone_title",
                                              "panel_share_unlockZone_subtitle",
                                              "panel_share_unlockZone_footer",
                                              "panel_share_unlockBooster_title",
                                              "panel_share_unlockBooster_subtitle",
                                              "full_lives_notification_label",
                                              "full_lives_notification_title",
                                              "full_lives_notification_message"};

// The locale stays "en" throughout, so both loops ask English. The first finds framework keys that
// English lacks, the second finds keys that another language has and English does not. A key
// missing from another language is not reported here.
TEST(GameDataTexts, EnglishHasEveryTextAndTheOthersNoneOfTheirOwn) {
    const Value locales = table("LOCALES");
    LangManager lang;
    lang.loadLangObjects(locales);
    lang.setLocale("en");
    for (const std::string& key : FRAMEWORK_KEYS)
        EXPECT_TRUE(lang.hasKey(key)) << key;
    // With a single language the loop below would only compare English with itself.
    ASSERT_GE(locales.size(), 2u);
    for (const Value& language : locales) {
        for (auto it = language["keys"].begin(); it != language["keys"].end(); ++it)
            EXPECT_TRUE(lang.hasKey(it.key())) << language["id"] << " " << it.key();
    }
}

TEST(GameDataTexts, SwitchingTheLanguageSwitchesTheTexts) {
    LangManager lang;
    lang.loadLangObjects(table("LOCALES"));
    lang.setLocale("en");
    const std::string english = lang.getLang("button_cancel");
    // The number is filled into the text. Searching for "12" leaves the wording free to change.
    const std::string level = lang.getLang("panel_levelStart_level", 12);
    EXPECT_NE(level.find("12"), std::string::npos);
    lang.setLocale("de");
    // Needs a key whose German and English texts differ; equal texts would look like a switch that
    // did not happen.
    EXPECT_NE(lang.getLang("button_cancel"), english);
    EXPECT_NE(lang.getLang("panel_levelStart_level", 12).find("12"), std::string::npos);
    // Looks for a real newline character, so a line break in the table must reach the caller as a
    // break.
    EXPECT_NE(lang.getLang("alert_serverError_offline").find('\n'), std::string::npos);
}

// The checks all use EXPECT, so a failed one does not skip the reset at the end.
TEST(GameDataLayout, TheGenericAlertAndTooltipFindTheirRecords) {
    LayoutManager::LAYOUT_DATA = table("LAYOUT");
    EXPECT_GT(LayoutManager::askRectangle("GenericAlert.support.grid").width, 0);
    EXPECT_TRUE(LayoutManager::has("GenericAlert.support"));
    EXPECT_TRUE(LayoutManager::has("GenericAlert.buttonsGap"));
    EXPECT_TRUE(LayoutManager::ask("GenericAlert.buttonsOffset")->is_object());
    for (const char* key : {"GenericAlert.titleStyle", "GenericAlert.messageStyle",
                            "GenericAlert.genericButton.label", "ToolTip.txtTip"}) {
        TextStyle style = LayoutManager::askStyle(key);
        // A font equal to that of a fresh TextStyle would suggest that the record was not found or
        // names no font, so the test asks for a different one.
        EXPECT_NE(style.font, TextStyle().font) << key;
        EXPECT_GT(style.width, 0) << key;
    }
    EXPECT_GT(LayoutManager::askRectangle("ToolTip.support.grid").width, 0);
    EXPECT_EQ(LayoutManager::getDefaultLayoutSize(), platform::Point(768, 1024));
    // The layout data is static; emptying it keeps this table from reaching tests that run later
    // in the same process.
    LayoutManager::LAYOUT_DATA = Value::object();
}

}  // namespace
}  // namespace dromly
