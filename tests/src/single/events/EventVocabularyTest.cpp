/*
 * Pins down the string behind the listed event constants, the payload an event hands over when
 * built without data, and how values passed to a constructor come back. The vocabulary tests give
 * pairs of constant and expected literal to expectTypes from the test support header. The payload
 * table then builds one event per class from a bare type and compares the dump of toObject() with
 * a literal. The remaining tests build events with data and read them through typed accessors or
 * toObject(), or call the static word helpers of ScoreEvent. No test leaves state behind for
 * another, so their order is free.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "single/events/AdEvent.h"
#include "single/events/AdsEvent.h"
#include "single/events/AppleSignInManagerEvent.h"
#include "single/events/CrossPromoEvent.h"
#include "single/events/DailyBonusEvent.h"
#include "single/events/GameEvent.h"
#include "single/events/HelperEvent.h"
#include "single/events/LifeEvent.h"
#include "single/events/MapEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/ProductEvent.h"
#include "single/events/ProfileEvent.h"
#include "single/events/ScoreEvent.h"
#include "single/events/SlotsEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/events/UserEvent.h"
#include "tests/support/TypeTexts.h"

namespace dromly {
namespace {

using platform::Value;

// The literals are written out because they can't be derived from the constants:
// PLAY_MINUS_MOVE_ANIMATION is "minusMove", and PLAYER_USED_BOOSTER alone in this list carries a
// class prefix. Code that goes through the constants would go on working after a changed literal,
// so this comparison is what makes such a change visible.
TEST(EventVocabulary, GameTypes) {
    expectTypes({{GameEvent::START_GAME, "startGame"},
                 {GameEvent::GAME_STARTED, "gameStarted"},
                 {GameEvent::PAUSE_GAME, "pauseGame"},
                 {GameEvent::RESUME_GAME, "resumeGame"},
                 {GameEvent::END_GAME, "endGame"},
                 {GameEvent::GAME_WIN, "gameWin"},
                 {GameEvent::MOVES_LEFT_CHANGE, "movesLeftChange"},
                 {GameEvent::PLAY_MINUS_MOVE_ANIMATION, "minusMove"},
                 {GameEvent::EXTRA_TIME_GEM, "extraTimeGem"},
                 {GameEvent::WAND_AVAILABILITY_CHANGE, "wandAvailabilityChange"},
                 {GameEvent::ENABLE_IN_GAME_HELPERS_PANEL, "enableInGameHelpersPanel"},
                 {GameEvent::DISABLE_IN_GAME_HELPERS_PANEL, "disableInGameHelpersPanel"},
                 {GameEvent::RIG_STATS_UPDATE, "rigStatsUpdate"},
                 {GameEvent::RIG_RATES_UPDATE, "rigRatesUpdate"},
                 {GameEvent::END_GAME_LOOP, "endGameLoop"},
                 {GameEvent::END_GAME_LOOP_TIME_UPDATE, "endGameLoopTimeUpdate"},
                 {GameEvent::END_GAME_LOOP_LEVEL_UPDATE, "endGameLoopLevelUpdate"},
                 {GameEvent::ADS, "ads"},
                 {GameEvent::PLAYER_USED_BOOSTER, "GameEvent::playerUsedBooster"}});
}

// Numbered and coloured families are sampled here, not listed in full: matches at 2, 7 and 11,
// boosters at 1 and 4, created bombs in red and purple. The ScoreWords tests below cover the bomb
// words for colours 1 to 5 through the helpers that build them.
TEST(EventVocabulary, ScoreTypes) {
    // Two spellings live side by side. The first entries are camel case and drop the SCORE_ prefix
    // where the constant has one before a verb, as in SCORE_KILL_BOSS and "killBoss"; from
    // "common_match" on, words of several parts use underscores. BASKET has a text unrelated to
    // its name, "toxic_barrel", so a search for the constant's name won't find the places that use
    // the text.
    expectTypes({{ScoreEvent::SCORE_UPDATE, "scoreUpdate"},
                 {ScoreEvent::TASKS_UPDATE, "tasksUpdate"},
                 {ScoreEvent::SCORE_KILL_BOSS, "killBoss"},
                 {ScoreEvent::SCORE_REMOVE_JELLY, "removeJelly"},
                 {ScoreEvent::SCORE_REMOVE_COLLECTABLE, "removeCollectable"},
                 {ScoreEvent::SCORE_MATCH_2, "match2"},
                 {ScoreEvent::SCORE_MATCH_7, "match7"},
                 {ScoreEvent::SCORE_MATCH_11, "match11"},
                 {ScoreEvent::SCORE_COMMON_MATCH, "common_match"},
                 {ScoreEvent::CREATE_BOMB_RED, "create_bomb_red"},
                 {ScoreEvent::CREATE_BOMB_PURPLE, "create_bomb_purple"},
                 {ScoreEvent::EXPLODE_BOMB_YELLOW, "explode_bomb_yellow"},
                 {ScoreEvent::EXPLODE_BOMB_COMBO, "explode_bomb_combo"},
                 {ScoreEvent::EXTRA_MOVE_BOMB, "extra_move_bomb"},
                 {ScoreEvent::USED_BOOSTER1, "used_booster1"},
                 {ScoreEvent::USED_BOOSTER4, "used_booster4"},
                 {ScoreEvent::CUBE, "cube"},
                 {ScoreEvent::BASKET, "toxic_barrel"},
                 {ScoreEvent::STONE, "stone"},
                 {ScoreEvent::ANCHOR, "anchor"},
                 {ScoreEvent::ICE, "ice"},
                 {ScoreEvent::OIL, "oil"},
                 {ScoreEvent::FISH_IN_OIL, "fish_in_oil"},
                 {ScoreEvent::CHAMELEON, "chameleon"},
                 {ScoreEvent::BOSS, "boss"},
                 {ScoreEvent::BABY_PENGUIN, "baby_penguin"},
                 {ScoreEvent::JELLY, "jelly"},
                 {ScoreEvent::IGLOO, "igloo"},
                 {ScoreEvent::IGLOO2, "igloo2"},
                 {ScoreEvent::ICE_CREAM, "ice_cream"},
                 {ScoreEvent::MYSTERY_CRATE, "mystery_crate"},
                 {ScoreEvent::TIME_BOMB, "time_bomb"},
                 {ScoreEvent::BEAR_MINION, "bear_minion"},
                 {ScoreEvent::BIRD_IN_CAGE, "bird_in_cage"},
                 {ScoreEvent::CONE, "cone"},
                 {ScoreEvent::SHIP, "ship"},
                 {ScoreEvent::OIL_RIG, "oil_rig"},
                 {ScoreEvent::FISH, "fish"},
                 {ScoreEvent::HALF_SNOWMAN, "half_snowman"},
                 {ScoreEvent::SNOWMAN, "snowman"},
                 {ScoreEvent::NONE, ""}});
}

// Several texts differ from what the constant suggests: USER_DATA_CHANGE is "userData", PAUSE_MAP
// is "MapEvent::disposeMap", UPDATE_ADS_READY is "adsReady", and BUILD_HOUSE_COMPLETE ends in
// "Event" though its name doesn't.
TEST(EventVocabulary, OtherTypes) {
    // The class prefix in the text of ProfileEvent::TICK has a use: without it the string would
    // equal that of HelperEvent::COOLDOWN_TICK, "coolDownTick", and the two types could no longer
    // be told apart by comparing them. Keep the capital D in these tick texts too, since string
    // comparison is case-sensitive.
    expectTypes({{TutorialEvent::TRIGGER_TUTORIAL, "triggerTutorial"},
                 {TutorialEvent::CLOSE_TUTORIAL, "closeTutorial"},
                 {HelperEvent::HELPERS_DATA_CHANGE, "helpersDataChange"},
                 {HelperEvent::HELPER_DATA_CHANGE, "helperDataChange"},
                 {HelperEvent::MESSAGES_CHANGE, "messagesChange"},
                 {HelperEvent::ACTIVATE_HELPER, "activateHelper"},
                 {HelperEvent::USE_HELPER, "useHelper"},
                 {HelperEvent::HELPER_USED, "helperUsed"},
                 {HelperEvent::COOLDOWN_TICK, "coolDownTick"},
                 {LifeEvent::LIVES_CHANGE, "livesChange"},
                 {LifeEvent::LIVES_TICK, "livesTick"},
                 {UserEvent::USER_DATA_CHANGE, "userData"},
                 {UserEvent::USER_LOADED, "userLoaded"},
                 {UserEvent::USER_LOGIN, "userLogin"},
                 {UserEvent::USER_LOGIN_FAILED, "userLoginFailed"},
                 {UserEvent::USER_LOGOUT, "userLogout"},
                 {UserEvent::USER_LOCK_REMOVED, "userLockRemoved"},
                 {UserEvent::LOCALE_CHANGE, "localeChange"},
                 {UserEvent::FRIENDS_CHANGE, "friendsChange"},
                 {UserEvent::FRIENDS_LIVES_SENT, "friendsLivesSent"},
                 {UserEvent::ACTIVE_TIME_TICK, "activeTimeTick"},
                 {UserEvent::ACTIVE_TIME_AWARD, "activeTimeAward"},
                 {UserEvent::APP_REACTIVATE_TIME, "appReactivateTime"},
                 {AppleSignInManagerEvent::ON_APPLE_SIGN_IN_SUCCESS, "onAppleSignInSuccess"},
                 {AppleSignInManagerEvent::ON_APPLE_SIGN_IN_FAIL, "onAppleSignInFail"},
                 {MapEvent::BUILD_HOUSE_PREPARE_EVENT, "buildHousePrepareEvent"},
                 {MapEvent::PLAY_RIG_COLLAPSE_EVENT, "playRigCollapseEvent"},
                 {MapEvent::BUILD_HOUSE_EVENT, "buildHouseEvent"},
                 {MapEvent::BUILD_HOUSE_COMPLETE, "buildHouseCompleteEvent"},
                 {MapEvent::UPDATE_FLATTEN, "updateFlatten"},
                 {MapEvent::PAUSE_MAP, "MapEvent::disposeMap"},
                 {MapEvent::MAP_LATEST_VISIBLE_LEVEL, "mapLatestVisibleLevel"},
                 {MapEvent::MAP_TOP_BOUNDARY, "mapTopBoundary"},
                 {ProductEvent::REQUEST_PRODUCT_BUY, "requestProductBuy"},
                 {ProductEvent::PRODUCTS_LOADED, "productsLoaded"},
                 {ProductEvent::PRODUCTS_FAILED, "productsFailed"},
                 {ProductEvent::PAYMENT_SUCCESS, "paymentSuccess"},
                 {ProductEvent::PAYMENT_FAILED, "paymentFailed"},
                 {ProductEvent::SPECIAL_SALE_UPDATED, "specialSaleUpdated"},
                 {ProfileEvent::TICK, "ProfileEvent::coolDownTick"},
                 {ProfileEvent::SALE_COOLDOWN_TICK, "ProfileEvent::saleCoolDownTick"},
                 {AdEvent::TRIGGER_AD, "triggerAd"},
                 {AdsEvent::UPDATE_ADS_READY, "adsReady"},
                 {AdsEvent::UPDATE_HELPERS, "adsUpdateHelpers"},
                 {AdsEvent::PAUSE, "adsPause"},
                 {AdsEvent::UN_PAUSE, "adsUnPause"},
                 {DailyBonusEvent::CURRENT_TIME_UPDATE, "currentTimeUpdate"},
                 {SlotsEvent::SPIN_STARTED, "spinStarted"},
                 {SlotsEvent::SPIN_ENDED, "spinEnded"},
                 {SlotsEvent::DAILY_BONUS_CLOSED, "dailyBonusClosed"},
                 {CrossPromoEvent::CROSS_PROMO_DATA_LOADED, "crossPromoDataLoaded"}});
}

// These texts double as identifiers of the alert or panel to open, and small spelling differences
// count. The alerts for EGL end in "EGL" while the panels end in "Egl", LOGOUT_ALERT has a capital
// O in "logOutAlert", and LEVEL_START_PANEL is "levelStarPanel", the same text that
// OpenEventsCarryTheirPlacement expects from type().
TEST(EventVocabulary, AlertAndPanelIds) {
    expectTypes({{OpenAlertEvent::AWARD_COIN_ALERT, "awardCoinAlert"},
                 {OpenAlertEvent::EXIT_GAME_ALERT, "exitGameAlert"},
                 {OpenAlertEvent::LOGOUT_ALERT, "logOutAlert"},
                 {OpenAlertEvent::LEVEL_GOAL_ALERT, "levelGoalAlert"},
                 {OpenAlertEvent::NO_CURRENCY_ALERT, "noCurrencyAlert"},
                 {OpenAlertEvent::NO_LIVES_ALERT, "noLivesAlert"},
                 {OpenAlertEvent::NO_POSSIBLE_MOVES_ALERT, "noPossibleMovesAlert"},
                 {OpenAlertEvent::MOVES_BLOW_ALERT, "movesBlowAlert"},
                 {OpenAlertEvent::OUT_OF_MOVES_ALERT, "outOfMovesAlert"},
                 {OpenAlertEvent::OUT_OF_TIME_ALERT, "outOfTimeAlert"},
                 {OpenAlertEvent::PAUSED_GAME_ALERT, "pausedGameAlert"},
                 {OpenAlertEvent::OFFLINE_ALERT, "offlineAlert"},
                 {OpenAlertEvent::OFFLINE_ALERT_START_EGL, "offlineAlertStartEGL"},
                 {OpenAlertEvent::OFFLINE_ALERT_END_EGL, "offlineAlertEndEGL"},
                 {OpenAlertEvent::UPDATE_APP_ALERT, "updateAppAlert"},
                 {OpenAlertEvent::CONNECT_ALERT, "connectAlert"},
                 {OpenAlertEvent::SERVER_ERROR_ALERT, "serverErrorAlert"},
                 {OpenPanelEvent::ADD_CURRENCY_PANEL, "addCurrencyPanel"},
                 {OpenPanelEvent::ADD_LIVES_PANEL, "addLivesPanel"},
                 {OpenPanelEvent::PURCHASE_PANEL, "purchasePanel"},
                 {OpenPanelEvent::SALE_PANEL, "salePanel"},
                 {OpenPanelEvent::DAILY_BONUS_PANEL, "dailyBonusPanel"},
                 {OpenPanelEvent::CROSS_PROMOTION_PANEL, "crossPromotionPanel"},
                 {OpenPanelEvent::GIFTS_PANEL, "giftsPanel"},
                 {OpenPanelEvent::LIKE_PANEL, "likePanel"},
                 {OpenPanelEvent::SHARE_PANEL, "sharePanel"},
                 {OpenPanelEvent::RATE_PANEL, "ratePanel"},
                 {OpenPanelEvent::PERMANENT_HELPER_PANEL, "permanentHelperPanel"},
                 {OpenPanelEvent::PASSED_FRIEND_PANEL, "passedFriendPanel"},
                 {OpenPanelEvent::INVITE_FRIENDS_PANEL, "inviteFriendsPanel"},
                 {OpenPanelEvent::SEND_LIVES_PANEL, "sendLivesPanel"},
                 {OpenPanelEvent::LEVEL_START_PANEL, "levelStarPanel"},
                 {OpenPanelEvent::LEVEL_START_PANEL_EGL, "levelStarPanelEgl"},
                 {OpenPanelEvent::LEVEL_END_PANEL, "levelEndPanel"},
                 {OpenPanelEvent::LEVEL_END_PANEL_EGL, "levelEndPanelEgl"},
                 {OpenPanelEvent::LOCALES_PANEL, "localesPanel"},
                 {OpenPanelEvent::UNLOCK_PANEL, "unlockPanel"},
                 {OpenPanelEvent::PROFILE_PANEL, "profilePanel"},
                 {OpenPanelEvent::TUTORIAL_PANEL, "tutorialPanel"},
                 {OpenPanelEvent::FB_CONNECTING_PANEL, "fbConnectingPanel"},
                 {OpenPanelEvent::CONFIRM_BUY_PANEL, "confirmBuyPanel"},
                 {OpenPanelEvent::WELCOME_PANEL, "welcomePanel"},
                 {OpenPanelEvent::PERMISSIONS_PANEL, "permissionsPanel"},
                 {OpenPanelEvent::DEALS_PANEL, "dealsPanel"},
                 {OpenPanelEvent::REWARD_PANEL_EGL, "rewardPanelEgl"}});
}

// The payload of an event built without data: every declared field, in order,
// at its declared default.
TEST(EventVocabulary, PayloadFieldsAndDefaults) {
    // One event class per row. The name takes no part in the comparison; it is streamed into the
    // failure message, because all rows share a single assertion and its line number wouldn't tell
    // them apart.
    struct Row {
        const char* name;
        // Result of toObject() on an event given a type and no data. The type "x" is arbitrary and
        // doesn't appear in the payload, which holds the declared fields alone.
        Value payload;
        // Written in the order of declaration. The text comparison below can notice a swapped pair
        // of fields only as long as Value prints its keys in the order they were inserted.
        Value expected;
    };
    // Kinds matter here as well as values, since 0, false and null print differently. GameEvent's
    // lockBoard defaults to the number 0 while its movesLeftIncrease defaults to false, and
    // toMovesLeftCount starts at -1 where the other numbers start at 0. The placement flags of the
    // two open events default to true. Classes without fields must give an empty object, not null.
    // A new field on an event class needs its entry here, at the same position.
    const std::vector<Row> rows = {
        {"GameEvent", GameEvent("x").toObject(),
         Value{{"level", 0},
               {"boosters", nullptr},
               {"lockBoard", 0},
               {"endType", nullptr},
               {"score", 0},
               {"stars", 0},
               {"coins", 0},
               {"pos", nullptr},
               {"extraTime", 0},
               {"movesLeftIncrease", false},
               {"toMovesLeftCount", -1}}},
        {"ScoreEvent", ScoreEvent("x").toObject(),
         Value{{"pos", nullptr},
               {"gemsNo", 0},
               {"score", 0},
               {"collectable", 0},
               {"boss", false},
               {"row", 0},
               {"column", 0},
               {"color", 0},
               {"taskUpdate", nullptr}}},
        {"TutorialEvent", TutorialEvent("x").toObject(),
         Value{{"trigger", nullptr}, {"triggerValue", nullptr}, {"tutorialId", nullptr}}},
        {"HelperEvent", HelperEvent("x").toObject(), Value{{"helper", nullptr}, {"dragonRow", 0}}},
        {"LifeEvent", LifeEvent("x").toObject(), Value::object()},
        {"UserEvent", UserEvent("x").toObject(), Value{{"time", 0}, {"user", nullptr}}},
        {"AppleSignInManagerEvent", AppleSignInManagerEvent("x").toObject(), Value::object()},
        {"MapEvent", MapEvent("x").toObject(),
         Value{{"instantFlatten", false}, {"levelPoint", nullptr}, {"levelNo", 0}}},
        {"OpenAlertEvent", OpenAlertEvent("x").toObject(),
         Value{{"initObj", nullptr}, {"offset", nullptr}, {"centerOnScreen", true}, {"fitToScreen", true}}},
        {"OpenPanelEvent", OpenPanelEvent("x").toObject(),
         Value{{"initObj", nullptr},
               {"offset", nullptr},
               {"centerOnScreen", true},
               {"fitToScreen", true},
               {"lockBackground", true}}},
        {"ProductEvent", ProductEvent("x").toObject(),
         Value{{"productId", nullptr}, {"failureCode", nullptr}}},
        {"ProfileEvent", ProfileEvent("x").toObject(), Value{{"cooldown", 0}}},
        {"AdEvent", AdEvent("x").toObject(), Value{{"trigger", nullptr}, {"param", nullptr}}},
        {"AdsEvent", AdsEvent("x").toObject(), Value::object()},
        {"DailyBonusEvent", DailyBonusEvent("x").toObject(), Value::object()},
        {"SlotsEvent", SlotsEvent("x").toObject(), Value::object()},
        {"CrossPromoEvent", CrossPromoEvent("x").toObject(), Value::object()},
    };
    // EXPECT instead of ASSERT lets the loop go on after a mismatch, so one run reports the rows
    // of all classes that differ.
    for (const Row& row : rows) {
        // Compared as text so that the order of the fields counts too.
        EXPECT_EQ(row.payload.dump(), row.expected.dump()) << row.name;
    }
}

// Bubbling is off unless asked for: the same AdsEvent type bubbles with the flag and doesn't
// without it. GameEvent stands in as the example of a class whose events stay at false.
TEST(EventVocabulary, OnlyAdsEventTakesABubblingFlag) {
    // The flag is the third argument, after the data, so a sender with no data has to pass nullptr
    // to reach it.
    EXPECT_TRUE(AdsEvent(AdsEvent::PAUSE, nullptr, true).bubbles());
    EXPECT_FALSE(AdsEvent(AdsEvent::PAUSE).bubbles());
    EXPECT_FALSE(GameEvent(GameEvent::END_GAME).bubbles());
}

// The constructor picks the declared fields out of the data and drops other keys without an error.
// A sender that adds a key sees nothing go wrong, yet listeners can't read it; the new key has to
// become a declared field first, and then belongs in the table of PayloadFieldsAndDefaults as
// well.
TEST(EventVocabulary, KeysBeyondTheDeclaredFieldsReachNoListener) {
    // Three declared keys and one stranger: "prize" isn't among the eleven GameEvent fields in the
    // payload table. The accessors below show that the stranger doesn't disturb its neighbours,
    // and contains() shows that it isn't passed on as an extra either.
    GameEvent endGame(GameEvent::END_GAME,
                      {{"endType", "endSuccess"}, {"score", 1200}, {"stars", 2}, {"prize", 50}});
    EXPECT_EQ(endGame.endType(), "endSuccess");
    EXPECT_EQ(endGame.score(), 1200);
    EXPECT_EQ(endGame.stars(), 2);
    EXPECT_FALSE(endGame.toObject().contains("prize"));

    // ProductEvent declares productId and failureCode and nothing else, so a listener to a
    // successful payment learns the product but not the order.
    ProductEvent payment(ProductEvent::PAYMENT_SUCCESS, {{"productId", "coins_1"}, {"orderId", "A-1"}});
    EXPECT_EQ(payment.productId(), "coins_1");
    EXPECT_FALSE(payment.toObject().contains("orderId"));

    // The level arrives as 12, while "drop" is lost even though the sender set it to true.
    GameEvent resume(GameEvent::RESUME_GAME, {{"level", 12}, {"drop", true}});
    EXPECT_EQ(resume.level(), 12);
    EXPECT_FALSE(resume.toObject().contains("drop"));

    // With nothing but an undeclared key the payload equals that of an event built without data:
    // the 3 leaves no trace, and each field holds its default.
    GameEvent enable(GameEvent::ENABLE_IN_GAME_HELPERS_PANEL, {{"value", 3}});
    EXPECT_EQ(enable.toObject(), GameEvent(GameEvent::ENABLE_IN_GAME_HELPERS_PANEL).toObject());
}

// Senders pass a bool, but the field is a number, so true is read back as 1 and false as 0. As 0
// is also the default, a listener can't tell an explicit false from a flag that was left out.
TEST(EventVocabulary, PauseGameLockFlagArrivesAsOneOrZero) {
    EXPECT_EQ(GameEvent(GameEvent::PAUSE_GAME, {{"level", 3}, {"lockBoard", true}}).lockBoard(), 1);
    EXPECT_EQ(GameEvent(GameEvent::PAUSE_GAME, {{"level", 3}, {"lockBoard", false}}).lockBoard(), 0);
}

// The default of -1 is no possible count, which leaves 0 free to mean that no moves remain. A
// listener has to compare with -1; treating 0 as a missing value would swallow the last move.
TEST(EventVocabulary, MovesLeftChangeWithoutDataCarriesMinusOne) {
    // Built without data, so the declared default comes through the typed accessor as it does
    // through toObject() in the table.
    EXPECT_EQ(GameEvent(GameEvent::MOVES_LEFT_CHANGE).toMovesLeftCount(), -1);
    EXPECT_EQ(GameEvent(GameEvent::MOVES_LEFT_CHANGE, {{"toMovesLeftCount", 0}}).toMovesLeftCount(), 0);
}

// Codes come in as numbers and go out as decimal text, 0 as "0" and 402 as "402". Without a code
// the field stays null, so the code 0 must survive the conversion and not be taken for an absent
// one.
TEST(EventVocabulary, WebPurchaseFailureCarriesFailureCodeAsText) {
    ProductEvent failed(ProductEvent::PAYMENT_FAILED, {{"productId", "p"}, {"failureCode", 0}});
    EXPECT_EQ(failed.failureCode(), "0");
    // The data leaves productId out, which doesn't keep the failure code from being taken over:
    // fields are filled independently.
    ProductEvent serverStatus(ProductEvent::PAYMENT_FAILED, {{"failureCode", 402}});
    EXPECT_EQ(serverStatus.failureCode(), "402");
}

// Given keys replace their defaults one at a time. Here lockBackground turns false, while
// centerOnScreen isn't mentioned and keeps its true.
TEST(EventVocabulary, OpenEventsCarryTheirPlacement) {
    // initObj and offset are nested objects that the event carries whole, without checking their
    // keys. What has to be inside is a matter between the sender and the panel that is opened.
    OpenPanelEvent open(
        OpenPanelEvent::LEVEL_START_PANEL,
        {{"initObj", {{"level", 7}}}, {"lockBackground", false}, {"offset", {{"x", 0}, {"y", -40}}}});
    // type() returns the constant's text exactly, which is what a receiver compares to decide
    // which panel to open.
    EXPECT_EQ(open.type(), "levelStarPanel");
    EXPECT_EQ(open.initObj()["level"], 7);
    EXPECT_FALSE(open.lockBackground());
    EXPECT_TRUE(open.centerOnScreen());
    // A negative offset passes through unchanged, neither clamped to 0 nor replaced by a default.
    EXPECT_EQ(open.offset()["y"], -40);
}

// Sizes 2 to 11 have words of their own, and bigger groups share the last: 12 and 40 both give
// "match11". 12 is the first size above the cap, so it would catch a limit that is off by one.
TEST(ScoreWords, MatchWordCapsTheGroupAtEleven) {
    EXPECT_EQ(ScoreEvent::matchWord(2), "match2");
    EXPECT_EQ(ScoreEvent::matchWord(11), "match11");
    EXPECT_EQ(ScoreEvent::matchWord(12), "match11");
    EXPECT_EQ(ScoreEvent::matchWord(40), "match11");
    // A group of one is no match. The answer is an empty optional, not a fallback word, so callers
    // have to check it before using the text.
    EXPECT_EQ(ScoreEvent::matchWord(1), std::nullopt);
}

// Both bomb words are a fixed prefix plus the colour word, so id 3 gives "green",
// "create_bomb_green" and "explode_bomb_green". A colour that is renamed has to change in all
// three places at once.
TEST(ScoreWords, BombWordsFollowTheColourWord) {
    // Ids start at 1, not 0. An array of words indexed by the id would need an offset.
    const std::vector<std::pair<int, std::string>> colours = {
        {1, "red"}, {2, "yellow"}, {3, "green"}, {4, "blue"}, {5, "purple"}};
    // Comparing the returned optional with a plain string also fails when the optional is empty,
    // so no separate check that a word exists is needed.
    for (const auto& [id, word] : colours) {
        EXPECT_EQ(ScoreEvent::colorWord(id), word);
        EXPECT_EQ(ScoreEvent::createBombWord(id), "create_bomb_" + word);
        EXPECT_EQ(ScoreEvent::explodeBombWord(id), "explode_bomb_" + word);
    }
    // 0 and 6 are the neighbours just outside the range 1 to 5. They give no word at all, where a
    // plain concatenation would have produced a prefix with nothing after it.
    EXPECT_EQ(ScoreEvent::createBombWord(0), std::nullopt);
    EXPECT_EQ(ScoreEvent::explodeBombWord(6), std::nullopt);
}

// The lookup goes by the identifier of the constant, not by its text: "BASKET" is the key and
// "toxic_barrel" the result.
TEST(ScoreWords, ConstantsAreFoundByName) {
    EXPECT_EQ(ScoreEvent::typeNamed("BASKET"), "toxic_barrel");
    EXPECT_EQ(ScoreEvent::typeNamed("NONE"), "");
    // The matches end at 11, so there is no constant for 12, and unlike matchWord the lookup
    // doesn't cap. In the same way "pos" is a payload field of ScoreEvent and no type, and so
    // isn't found.
    EXPECT_EQ(ScoreEvent::typeNamed("SCORE_MATCH_12"), std::nullopt);
    EXPECT_EQ(ScoreEvent::typeNamed("pos"), std::nullopt);
}

// Besides the three values in the title, the test reads boss, which wasn't given, to show that a
// partly filled event falls back to the default for the rest.
TEST(ScoreWords, CommonMatchCarriesScorePositionAndColour) {
    ScoreEvent event(ScoreEvent::SCORE_COMMON_MATCH,
                     {{"score", 60}, {"pos", {{"x", 10}, {"y", 25}}}, {"color", 3}});
    EXPECT_EQ(event.score(), 60);
    EXPECT_EQ(event.color(), 3);
    // The parentheses around the Value are required: the preprocessor doesn't treat braces as
    // grouping, so the commas inside would split the macro's arguments.
    EXPECT_EQ(event.pos(), (Value{{"x", 10}, {"y", 25}}));
    EXPECT_FALSE(event.boss());
}

}  // namespace
}  // namespace dromly
