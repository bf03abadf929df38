/*
 * Prepares the events that follow the map's appearance and lets them out one at a time.
 * showAutoPopElements takes the stored level summary, has buildList run the add... helpers in a
 * fixed order, and hands the finished list to releaseStep, which sends the front event and looks
 * again by timer while a panel is open. The summary, the list, the launch flags and the timer sit
 * in one Run object, so registerGameEndData has to come before the map shows. Offers are gated by
 * rulePasses, which changes state as it answers: it can use up a launch flag or store a day's
 * stamp. The order of the conditions in the helpers therefore matters.
 */
#include "single/controller/AutoPopController.h"

#include <cmath>
#include <utility>

#include "core/managers/LangManager.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/StorageManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "core/utils/ValueConvert.h"
#include "platform/clock/Clock.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/controller/SetupMap.h"
#include "single/events/AdEvent.h"
#include "single/events/MapEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/TutorialEvent.h"
#include "single/model/CrossPromotionModel.h"
#include "single/model/DailyBonusModel.h"
#include "single/model/EndGameLoopModel.h"
#include "single/model/FriendsModel.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/LevelsModel.h"
#include "single/model/LivesModel.h"
#include "single/model/ProductsModel.h"
#include "single/model/TutorialsModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/FriendVO.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/GameApp.h"
#include "single/view/bars/ButtonsBar.h"
#include "single/view/screens/MapScreen.h"

namespace dromly {

using platform::Value;

namespace {

const char* const LOG_NAME = "AutoPopController";
// A null that outlives every call, so member() can return a reference even when there is nothing
// to refer to.
const Value NONE;

const std::string RETURN_TO_MAP_TRIGGER = "returnToMap";
const std::string EGL_BUTTON_SHOW_TRIGGER = "eglButtonShow";
const int32_t EGL_BUTTON_SHOW_VALUE = 901;
const std::string LEVEL_ATTEMPT_TRIGGER = "LevelAttempt";
const std::string SPECIAL_OFFER_PRODUCTS = "specialOffer";
const std::string END_SUCCESS = "endSuccess";
const std::string BOSS_MODE = "boss";

// The result refers into the object passed in, or to NONE, so it must not outlive that object.
// Because a non-object gives null too, lookups can be nested: asking for the gift of a rule that
// does not exist yields null.
const Value& member(const Value& object, const char* key) {
    if (!object.is_object())
        return NONE;
    auto found = object.find(key);
    return found == object.end() ? NONE : *found;
}

// A rule key counts when it is there and not 0, false, null or "" (an empty
// list counts).
bool isSet(const Value& rule, const char* key) {
    return ValueConvert::truthy(member(rule, key));
}

// The payload carries an initObj key even for a panel without input; its value is then null.
std::shared_ptr<GenericEvent> panel(const std::string& id, const Value& initObj = nullptr) {
    return std::make_shared<OpenPanelEvent>(id, Value{{"initObj", initObj}});
}

std::shared_ptr<GenericEvent> tutorialTrigger(const std::string& trigger, const Value& value) {
    return std::make_shared<TutorialEvent>(TutorialEvent::TRIGGER_TUTORIAL,
                                           Value{{"trigger", trigger}, {"triggerValue", value}});
}

std::shared_ptr<GenericEvent> mapEvent(const std::string& type, const Value& data = nullptr) {
    return std::make_shared<MapEvent>(type, data);
}

// The texts are language keys built from one stem: "beatBoss" gives "panel_share_beatBoss_title",
// "_subtitle" and "_footer". addShares may overwrite or add keys afterwards.
Value sharePanelInput(const char* what, const std::string& picture, const std::string& shareType) {
    const std::string prefix = std::string("panel_share_") + what;
    return {{"title", prefix + "_title"},
            {"subtitle", prefix + "_subtitle"},
            {"footer", prefix + "_footer"},
            {"picture", picture},
            {"shareType", shareType}};
}

int32_t maxCompletedLevel() {
    return Context::userModel().maxCompletedLevel();
}

}  // namespace

// --- The run -------------------------------------------------------------------

AutoPopController::Run& AutoPopController::run() {
    // A Run made while there is no locator is provisional. The first call with a locator replaces
    // it, and a summary or list stored in it before that is lost.
    const bool withLocator = Context::hasInstance();
    if (!_run || (!_run->bound && withLocator)) {
        // A new locator is a new run of the application: fresh launch flags,
        // no summary, no list; and the list's timer goes with the locator.
        if (withLocator)
            Context::bindSlot(_run, std::make_shared<Run>(true));
        else
            _run = std::make_shared<Run>(false);
    }
    return *_run;
}

// There is room for one summary: a second one registered before the map shows replaces the first.
void AutoPopController::registerGameEndData(Value summary) {
    run().gameEndData = std::move(summary);
}

const Value& AutoPopController::gameEndData() {
    return run().gameEndData;
}

// Nothing is dropped here. The flag is read by the next releaseStep, and a new list resets it, so
// a request never reaches a list made after it.
void AutoPopController::clearPendingEvents() {
    run().forcedClear = true;
}

// From here to the end of the run ruleShows finds no flag set, so a showAtLaunch rule can pass
// only if it also sets showOncePerDay.
void AutoPopController::clearJustLaunched() {
    run().launchFlags.reset();
}

std::deque<std::string> AutoPopController::pendingTypes() {
    std::deque<std::string> types;
    for (const auto& event : run().pending)
        types.push_back(event->type());
    return types;
}

// --- Releasing -----------------------------------------------------------------

void AutoPopController::showAutoPopElements() {
    // The old timer and any old request to clear go first; a leftover forcedClear would make the
    // first step drop the list built below.
    Run& current = run();
    current.releaseTimer.cancel();
    current.forcedClear = false;
    const Value& summary = current.gameEndData;
    // Level 0 stands for "no level just ended": it keeps out the house building and the rating and
    // liking offers.
    const int32_t levelNo = summary.is_null() ? 0 : ValueConvert::toInt32(member(summary, "levelNo"));
    List list = buildList(levelNo, Context::endGameLoopModel().isSetStarted());
    // Cleared only now, because addLevelEnd, addAfterLevel and addShares read the same field while
    // the list is built. The local summary refers to this field and is null from here on.
    current.gameEndData = nullptr;
    current.pending = std::move(list);
    // The raised number makes a step still on its way for the replaced list return without doing
    // anything.
    releaseStep(++current.listNo);
}

void AutoPopController::releaseStep(uint64_t listNo) {
    if (!Context::hasInstance())
        return;
    // A listener may cause the Run to be replaced during the dispatch. This copy of the pointer
    // keeps the object behind current alive until the comparison after it.
    auto keep = _run;
    Run& current = run();
    if (listNo != current.listNo)
        return;
    current.releaseTimer.cancel();
    // Checked before the panel count, so a requested clear takes effect at the next step even
    // while a panel is open.
    if (current.forcedClear) {
        dropList(current);
        return;
    }
    // No timer is set for an empty list; the stepping ends until showAutoPopElements starts it
    // again.
    if (current.pending.empty())
        return;
    if (Context::popUpManager().panelsNo() == 0) {
        // Taken off the list before it is sent, so whatever the listeners do, the same event
        // cannot go out twice.
        PreparedEvent next = std::move(current.pending.front());
        current.pending.pop_front();
        dispatch(*next);
        // The map may have been shown again while the event went out: the
        // new list has taken over.
        if (_run != keep || listNo != current.listNo)
            return;
        // The next step counts the panels again. After level 5, for example, the prepare event,
        // the tutorial trigger and the level end panel can leave in one call, and the following
        // offer then waits for that panel to close. Events of other types are followed by a full
        // interval even when they opened nothing.
        if (goesOnAtOnce(next->type())) {
            releaseStep(listNo);
            return;
        }
    }
    current.releaseTimer =
        Context::clock().callLater(RELEASE_INTERVAL_MS, [listNo] { AutoPopController::releaseStep(listNo); });
}

// Everything goes, except that the map still builds the house it prepared
// and, without the level end panel whose Continue would have sent it, the
// marker still walks on to the next house.
void AutoPopController::dropList(Run& current) {
    // The events are sent from a local list while the run's own is already empty, so a listener
    // that shows the map again can fill the run's list without disturbing this loop. Only events
    // still waiting are handled; those already released are not repeated. The rig collapse event
    // is not kept, so the house is then built without it.
    List dropped = std::move(current.pending);
    current.pending.clear();
    current.forcedClear = false;
    for (const auto& event : dropped) {
        const std::string& type = event->type();
        if (type == MapEvent::BUILD_HOUSE_PREPARE_EVENT || type == MapEvent::BUILD_HOUSE_EVENT)
            dispatch(*event);
        if (type == OpenPanelEvent::LEVEL_END_PANEL)
            if (MapScreen* map = Context::root().mapScreen())
                map->showLaunchLevel();
    }
}

// Without a dispatcher the event is lost; it is not put back on the list.
void AutoPopController::dispatch(GenericEvent& event) {
    if (auto* bus = Context::dispatcher())
        bus->dispatchEvent(event);
}

// These never open a panel of their own that the next event should wait for.
bool AutoPopController::goesOnAtOnce(const std::string& type) {
    return type == MapEvent::BUILD_HOUSE_PREPARE_EVENT || type == TutorialEvent::TRIGGER_TUTORIAL ||
           type == OpenPanelEvent::LEVEL_END_PANEL || type == OpenPanelEvent::LEVEL_END_PANEL_EGL ||
           type == OpenAlertEvent::OFFLINE_ALERT_END_EGL;
}

// --- The list --------------------------------------------------------------------

AutoPopController::List AutoPopController::buildList(int32_t levelNo, bool setStarted) {
    // The house building is added late but puts its first event at the front. After level 5 the
    // order is: prepare, return-to-map trigger, level end, offers, shares and advert trigger, rig
    // collapse, build, and last the end game trigger.
    List list;
    list.push_back(tutorialTrigger(RETURN_TO_MAP_TRIGGER, Context::userModel().nextLevel()));
    addLevelEnd(list, setStarted);
    addOffers(list, levelNo, setStarted);
    addAfterLevel(list, levelNo, setStarted);
    addHouseBuilding(list, levelNo);
    addEndGameTutorial(list);
    return list;
}

void AutoPopController::addLevelEnd(List& list, bool setStarted) {
    // The plain level end panel shows offline too; only a started set chooses between its panel
    // and the offline alert.
    const Value& summary = run().gameEndData;
    if (summary.is_null())
        return;
    if (!setStarted)
        list.push_back(panel(OpenPanelEvent::LEVEL_END_PANEL, summary));
    else if (Context::isOnline())
        list.push_back(panel(OpenPanelEvent::LEVEL_END_PANEL_EGL, summary));
    else
        list.push_back(std::make_shared<OpenAlertEvent>(OpenAlertEvent::OFFLINE_ALERT_END_EGL,
                                                        Value{{"initObj", summary}}));
}

void AutoPopController::addOffers(List& list, int32_t levelNo, bool setStarted) {
    // The cheap conditions stand before the rule, so a guest below level 3 does not use up the
    // welcome panel's launch flag or its stamp for the day.
    if (Context::isRegisteredGuest() && maxCompletedLevel() >= 3 && rulePasses(WELCOME_PANEL_RULE, 0, false))
        list.push_back(panel(OpenPanelEvent::WELCOME_PANEL));
    // The rule goes first, so it may stamp its day without an offer to show.
    if (!SetupMap::FIRST_RUN && rulePasses(SPECIAL_OFFER_RULE, 0, false) &&
        Context::productsModel().hasActiveProducts(SPECIAL_OFFER_PRODUCTS))
        list.push_back(panel(OpenPanelEvent::SALE_PANEL));
    if (!SetupMap::FIRST_RUN && rulePasses(COINS_PANEL_RULE, 0, false))
        list.push_back(panel(OpenPanelEvent::ADD_CURRENCY_PANEL, {{"currency", "coins"}}));
    addRateOrLike(list, levelNo);
    if (!setStarted)
        addPassedFriend(list, levelNo);
    addFriendsOffer(list, levelNo);
    addDailyBonus(list);
}

void AutoPopController::addRateOrLike(List& list, int32_t levelNo) {
    // A rating panel ends the method, so liking is offered only when rating was not. Both need a
    // level above 1 just played; liking also needs a Facebook connection, which the true argument
    // asks for.
    if (levelNo > 1 && !Context::userModel().hasRated() && rulePasses(RATE_GAME_RULE, levelNo, false)) {
        list.push_back(panel(OpenPanelEvent::RATE_PANEL));
        return;
    }
    if (!Context::isMobile() && levelNo > 1 && !CallsMap::hasLiked &&
        rulePasses(LIKE_GAME_RULE, levelNo, true))
        list.push_back(panel(OpenPanelEvent::LIKE_PANEL));
}

// A friend who got exactly as far as the level the player has just passed.
void AutoPopController::addPassedFriend(List& list, int32_t levelNo) {
    const auto friends = Context::friendsModel().getLevelFriends(levelNo);
    // The emptiness test has to come before front() below. The size test is strict: with 100
    // entries in levels(), level 99 can still bring the panel and level 100 cannot.
    if (friends.empty() || levelNo != maxCompletedLevel() || levelNo < 3 ||
        static_cast<std::size_t>(levelNo) >= Context::levelsModel().levels().size())
        return;
    const FriendVO& passed = *friends.front();
    list.push_back(
        panel(OpenPanelEvent::PASSED_FRIEND_PANEL, {{"friendName", passed.username()},
                                                    {"friendId", passed.userId()},
                                                    {"level", levelNo},
                                                    {"myPicturePath", Context::userModel().photoPath()},
                                                    {"opponentPicturePath", passed.photoPath()}}));
}

// At most one of: inviting friends, sending them gifts, sending them lives.
void AutoPopController::addFriendsOffer(List& list, int32_t levelNo) {
    // The rules here are asked with the default facebookRequired, so none passes without a
    // Facebook connection. An empty friends list skips its rule unasked, and a refused rule lets
    // the next offer try.
    FriendsModel& friends = Context::friendsModel();
    if (!friends.invitableFriends().empty() && rulePasses(INVITE_FRIENDS_RULE, levelNo)) {
        list.push_back(panel(OpenPanelEvent::INVITE_FRIENDS_PANEL));
        return;
    }
    if (!friends.gameFriends().empty() && rulePasses(SEND_GIFTS_RULE, levelNo)) {
        // The same panel as for inviting; the gift key, taken from the rule's own record, is what
        // sets this case apart.
        list.push_back(panel(OpenPanelEvent::INVITE_FRIENDS_PANEL,
                             {{"gift", member(member(AUTO_POP, SEND_GIFTS_RULE.c_str()), "gift")}}));
        return;
    }
    if (friends.areFriendsForLives() && maxCompletedLevel() >= 3 && rulePasses(SEND_LIVES_RULE, levelNo))
        list.push_back(panel(OpenPanelEvent::SEND_LIVES_PANEL));
}

void AutoPopController::addDailyBonus(List& list) {
    // The free spin is checked before the rule, so the day's stamp is not spent when there is no
    // spin to offer.
    if (ButtonsBar::ENABLE_DAILY_BONUS && !SetupMap::FIRST_RUN && !Context::isUnidentified() &&
        Context::dailyBonusModel().freeSpin() && rulePasses(DAILY_BONUS_RULE, 0, false) &&
        !Context::tutorialsModel().isTutorialDisplayed())
        list.push_back(panel(OpenPanelEvent::DAILY_BONUS_PANEL));
}

// What only a level just played brings; its summary is used up here.
void AutoPopController::addAfterLevel(List& list, int32_t levelNo, bool setStarted) {
    if (run().gameEndData.is_null())
        return;
    if (!setStarted)
        addShares(list, levelNo);
    addCrossPromotion(list);
    const int32_t started = Context::gameModel().gameSessionsCounter();
    if (!SetupMap::FIRST_RUN && started > 0)
        list.push_back(std::make_shared<AdEvent>(
            AdEvent::TRIGGER_AD, Value{{"trigger", LEVEL_ATTEMPT_TRIGGER}, {"param", started}}));
}

void AutoPopController::addShares(List& list, int32_t levelNo) {
    // Several share panels can come from one level: a boss, a zone and each booster just unlocked
    // are checked one after the other. A level that did not end in success brings none.
    if (ValueConvert::textForm(member(run().gameEndData, "ending")) != END_SUCCESS)
        return;
    if (Context::levelsModel().getMode(levelNo) == BOSS_MODE) {
        Value input = sharePanelInput("beatBoss", "panels/beatenBoss", "shareBossBeaten");
        input["level"] = levelNo;
        list.push_back(panel(OpenPanelEvent::SHARE_PANEL, input));
    }
    const Value& zones = member(Context::config(), "ZONE_UNLOCK_LEVELS");
    // The position in the list gives the zone number: with [10, 25], passing level 25 matches
    // index 1 and shares zone 2. Only the first match counts, and a missing list is skipped.
    if (zones.is_array()) {
        for (std::size_t index = 0; index < zones.size(); ++index) {
            if (ValueConvert::toNumber(zones[index]) != levelNo)
                continue;
            Value input = sharePanelInput("unlockZone", "panels/unlockZone", "shareZoneUnlocked");
            input["zone"] = static_cast<int32_t>(index + 1);
            list.push_back(panel(OpenPanelEvent::SHARE_PANEL, input));
            break;
        }
    }
    // Replaying an earlier level ends here, so boosters are announced only from the furthest level
    // completed.
    if (levelNo != maxCompletedLevel())
        return;
    LangManager& texts = Context::langManager();
    for (const auto& booster : Context::helpersModel().getJustUnlockedBoosters()) {
        const std::string& name = booster->name();
        // The shared footer key is replaced below by the booster's own description key,
        // "helper_<name>_descr".
        Value input = sharePanelInput("unlockBooster", "helpers/" + name + "Large", "shareBoosterUnlocked");
        input["subtitleParam"] = texts.getLang("helper_" + name);
        input["footer"] = "helper_" + name + "_descr";
        input["helperId"] = name;
        list.push_back(panel(OpenPanelEvent::SHARE_PANEL, input));
    }
}

void AutoPopController::addCrossPromotion(List& list) {
    if (!CrossPromotionModel::ENABLE_CROSS_PROMOTION || SetupMap::FIRST_RUN)
        return;
    // The out-of-lives slot has precedence while no life is left. If it gives no panel, the other
    // slot is tried and the rule is asked anew.
    CrossPromotionModel& promotion = Context::crossPromotionModel();
    if (Context::livesModel().fullLives() == 0 &&
        promotion.hasPromoGames(CrossPromotionModel::OUT_OF_LIVES_SLOT) &&
        rulePasses(CROSS_PROMOTION_RULE, 0, false)) {
        list.push_back(
            panel(OpenPanelEvent::CROSS_PROMOTION_PANEL, {{"slot", CrossPromotionModel::OUT_OF_LIVES_SLOT}}));
        return;
    }
    if (promotion.hasPromoGames(CrossPromotionModel::MORE_GAMES_SLOT) &&
        rulePasses(CROSS_PROMOTION_RULE, 0, false))
        list.push_back(
            panel(OpenPanelEvent::CROSS_PROMOTION_PANEL, {{"slot", CrossPromotionModel::MORE_GAMES_SLOT}}));
}

// The house of the level just played: prepared first; its rig collapses and
// it is built once the panels are through, or, for level 1, before them.
void AutoPopController::addHouseBuilding(List& list, int32_t levelNo) {
    if (levelNo < 1)
        return;
    const Value house = {{"levelNo", levelNo}};
    auto prepare = mapEvent(MapEvent::BUILD_HOUSE_PREPARE_EVENT, house);
    auto collapse = mapEvent(MapEvent::PLAY_RIG_COLLAPSE_EVENT);
    auto build = mapEvent(MapEvent::BUILD_HOUSE_EVENT, house);
    // Pushing to the front reverses the order, so these lines yield prepare, collapse, build, all
    // ahead of the tutorial trigger.
    if (levelNo == 1) {
        list.push_front(build);
        list.push_front(collapse);
        list.push_front(prepare);
        return;
    }
    list.push_front(prepare);
    list.push_back(collapse);
    list.push_back(build);
}

void AutoPopController::addEndGameTutorial(List& list) {
    if (Context::endGameLoopModel().showEndGameTutorial() && Context::gameModel().isAllLevelsPassed() &&
        Context::isOnline())
        list.push_back(tutorialTrigger(EGL_BUTTON_SHOW_TRIGGER, EGL_BUTTON_SHOW_VALUE));
}

// --- The rules -------------------------------------------------------------------

bool AutoPopController::rulePasses(const std::string& name, int32_t levelNo, bool facebookRequired) {
    if (!AUTO_POP.is_object())
        return false;
    auto found = AUTO_POP.find(name);
    // An unknown rule, a missing connection or a missing Facebook session refuses before any flag,
    // draw or stamp is touched.
    if (found == AUTO_POP.end() || !Context::isOnline() || (facebookRequired && !Context::isFBConnected()))
        return false;
    // A reference into AUTO_POP itself: the defaults filled in below and in ruleShows stay there
    // for later calls.
    Value& rule = *found;
    if (!rule.is_object()) {
        LogUtil::log(LOG_NAME, "rule is not a record", name);
        return false;
    }
    if (!isSet(rule, "showAtLaunch") && !isSet(rule, "showAfterGames") && !isSet(rule, "showAfterLevels") &&
        !isSet(rule, "showEveryLevels") && !isSet(rule, "showChance"))
        return false;
    if (!isSet(rule, "showChance"))
        rule["showChance"] = 1;
    if (!ruleShows(rule, name, levelNo))
        return false;
    // The stamp comes last, so a rule refused by its level, its session count or its draw does not
    // use up the day.
    return !isSet(rule, "showOncePerDay") || passesOncePerDay(name);
}

// The first showing key the rule sets decides.
bool AutoPopController::ruleShows(Value& rule, const std::string& name, int32_t levelNo) {
    // Each call of lucky() is a new draw. It stands last in the conditions, so no draw is made
    // once another condition has failed.
    const double chance = ValueConvert::toNumber(rule["showChance"]);
    auto lucky = [chance] { return MathUtil::flipCoin(chance); };
    if (isSet(rule, "showAtLaunch")) {
        // There are two ways to pass: a rule with showOncePerDay draws at every call, and the
        // first call for a name during launch draws as well. insert() reports true only that first
        // time, and the flag is spent even if the draw fails.
        bool shows = isSet(rule, "showOncePerDay") && lucky();
        auto& launchFlags = run().launchFlags;
        if (launchFlags && launchFlags->insert(name).second && lucky())
            shows = true;
        return shows;
    }
    if (isSet(rule, "showAfterGames")) {
        for (const char* key : {"showFirstAfter", "showAfterMaxLevel"})
            if (!isSet(rule, key))
                rule[key] = 0;
        const double every = ValueConvert::toNumber(rule["showAfterGames"]);
        const double first = ValueConvert::toNumber(rule["showFirstAfter"]);
        const double started = Context::gameModel().gameSessionsCounter();
        // With showFirstAfter 3 and showAfterGames 5 the rule shows at sessions 3, 8 and 13. The
        // test for a negative difference is needed because fmod(-5, 5) is zero too: with a first
        // showing at 8, session 3 would otherwise pass.
        const double sinceFirst = started - first;
        return maxCompletedLevel() >= ValueConvert::toNumber(rule["showAfterMaxLevel"]) && started >= 1 &&
               (started == first || (sinceFirst >= 0 && std::fmod(sinceFirst, every) == 0)) && lucky();
    }
    if (isSet(rule, "showAfterLevels")) {
        // A value that is not a list is read as an empty one. As an empty list counts as set, such
        // a rule never shows instead of falling through to the plain chance.
        bool listed = false;
        for (const Value& level :
             rule["showAfterLevels"].is_array() ? rule["showAfterLevels"] : Value::array())
            listed = listed || ValueConvert::toNumber(level) == levelNo;
        return listed && levelNo == maxCompletedLevel() && lucky();
    }
    if (isSet(rule, "showEveryLevels")) {
        const double every = ValueConvert::toNumber(rule["showEveryLevels"]);
        // With 10 it shows after levels 10, 20 and 30, and only when that level is the furthest
        // completed, not on a replay.
        return std::fmod(levelNo, every) == 0 && levelNo == maxCompletedLevel() && lucky();
    }
    return lucky();
}

// At most once in any 24 hours, counted from the last time it passed.
bool AutoPopController::passesOncePerDay(const std::string& name) {
    StorageManager& storage = Context::storageManager();
    Value& record = storage.getUserData();
    // A record or stamp table of the wrong kind is replaced by an empty one, so the writes below
    // always have an object to go into.
    if (!record.is_object())
        record = Value::object();
    Value& stamps = record[TIME_STAMPS_KEY];
    if (!stamps.is_object())
        stamps = Value::object();
    const double now = Context::clock().wallMilliseconds();
    // Zero stands for "never passed"; the present time is far more than a day past it, so the
    // first call passes.
    double last = 0;
    if (auto found = stamps.find(name); found != stamps.end()) {
        last = ValueConvert::toNumber(*found);
        if (!std::isfinite(last)) {
            // A stamp that is not a time would hold the offer back for good.
            LogUtil::log(LOG_NAME, "time stamp unreadable", name, *found);
            last = 0;
        }
    }
    // A difference of exactly 86400000 ms still refuses; one millisecond more passes.
    if (now - last <= ONCE_PER_DAY_MS)
        return false;
    // stamps refers into the user record, so this changes the stored data directly, and the flush
    // follows at once.
    stamps[name] = now;
    storage.flushData();
    return true;
}

}  // namespace dromly
