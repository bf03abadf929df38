/*
 * Holds the booster catalogue with its stock, prices and cooldowns, together with the gift
 * messages from other players. loadHelpers builds the catalogue and has to run before
 * loadUserHelpers, which lays the player's stock over it. Using or buying a booster takes a unit
 * from stock or money from UserModel, then reports through CallsMap, the statistics and events on
 * the shared bus. Stock changes meant to last are also written to the device copy on mobile.
 * Temporary prices overwrite the record's own price, while _savedCosts keeps the normal one for
 * restoring and for the device copy.
 */
#include "single/model/HelpersModel.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/managers/StorageManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/SecondTicker.h"
#include "core/utils/ValueConvert.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/controller/StatsController.h"
#include "single/events/GameEvent.h"
#include "single/events/HelperEvent.h"
#include "single/events/OpenAlertEvent.h"
#include "single/model/FriendsModel.h"
#include "single/model/LivesModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/model/vos/MessageVO.h"

namespace dromly {

namespace {

const std::string& COINS = UserModel::COINS_CURRENCY;
const std::string& CASH = UserModel::CASH_CURRENCY;

// With no bus the event is dropped, so the model can change state before a dispatcher exists.
void dispatch(platform::Event& event) {
    if (auto* bus = Context::dispatcher())
        bus->dispatchEvent(event);
}

// Lists and maps of the server and the device both count as collections.
template <class Visit>
void forEachEntry(const platform::Value& collection, Visit visit) {
    // A null, a number or a text visits nothing, so callers need no check of their own to stay
    // clear of bad entries.
    if (!collection.is_array() && !collection.is_object())
        return;
    for (const auto& entry : collection)
        visit(entry);
}

}  // namespace

// The callback captures this, so the ticker is owned by the model and must not outlive it.
HelpersModel::HelpersModel(platform::Clock& clock)
    : _ticker(std::make_unique<SecondTicker>(clock, [this](int32_t elapsed) { coolDownTick(elapsed); })) {}

// Defaulted here because SecondTicker is a complete type in this place, which deleting the owned
// ticker requires.
HelpersModel::~HelpersModel() = default;

// --- Loading ---------------------------------------------------------------

void HelpersModel::loadHelpers(const platform::Value& rows) {
    // The old catalogue goes before the new table is checked, so a malformed table leaves no
    // boosters at all, and loadUserHelpers then returns at once.
    _helpers.clear();
    // The fresh catalogue's prices are the normal ones; overrides of the old
    // one must not come back over them.
    _savedCosts.clear();
    if (!rows.is_array()) {
        LogUtil::log("HelpersModel", "booster table is not a list of rows", rows);
        return;
    }
    for (const auto& row : rows) {
        // getHelper finds boosters by name, so a row must begin with a non-empty string. A row
        // such as [7, 5] is logged and skipped, and the rows after it still load. The emptiness
        // test comes before row[0] is read.
        if (!row.is_array() || row.empty() || !row[0].is_string() || row[0].get<std::string>().empty()) {
            LogUtil::log("HelpersModel", "booster row without a name skipped", row);
            continue;
        }
        if (row.size() < HelperVO::ROW_FIELDS.size())
            LogUtil::log("HelpersModel", "booster row short of values, defaults used", row);
        auto helper = std::make_shared<HelperVO>(HelperVO::fromRow(row));
        checkValues(*helper);
        // addUnits restarts the countdown from this table. A cooldown of 0 is not entered, and
        // addUnits reads a missing entry as 0.
        if (helper->coolDownParam() != 0)
            COOLDOWNS[helper->name()] = helper->coolDownParam();
        _helpers.push_back(std::move(helper));
    }
    // Runs after the loop because both boosters must be in the list before they can trade places.
    switchMobileBoosters();
}

// Runs each time a record has been filled, from a catalogue row or from a stock entry, and
// corrects it in place: a price of -5 becomes 0, which pay() treats as free.
void HelpersModel::checkValues(HelperVO& helper) {
    // A price below 0 would pay the player for a booster, and a stock below
    // 0 would have to be bought back.
    if (helper.cost() < 0) {
        LogUtil::log("HelpersModel", helper.name(), "price below 0 read as 0", helper.cost());
        helper.setCost(0);
    }
    if (helper.amount() < 0) {
        LogUtil::log("HelpersModel", helper.name(), "stock below 0 read as 0", helper.amount());
        helper.setAmount(0);
    }
}

void HelpersModel::switchMobileBoosters() {
    if (!Context::isMobile() || !ValueConvert::truthy(Context::configValue("MOBILE_BOOSTERS_SWITCH_2_3")))
        return;
    auto byName = [this](const std::string& name) {
        return std::find_if(_helpers.begin(), _helpers.end(),
                            [&](const HelperPtr& h) { return h->name() == name; });
    };
    auto second = byName(ROW_BOMB_IN_GAME);
    auto third = byName(COLUMN_BOMB_IN_GAME);
    // Swaps the two pointers, so only the order in the list changes, not the records. If either
    // booster is missing the order stays as loaded.
    if (second != _helpers.end() && third != _helpers.end())
        std::iter_swap(second, third);
}

void HelpersModel::loadUserHelpers(const platform::Value& helpers) {
    // Leaving here keeps an empty catalogue or a missing stock list from overwriting the device
    // copy and from announcing a change that did not happen.
    if (_helpers.empty() || (!helpers.is_array() && !helpers.is_object()))
        return;
    forEachEntry(helpers, [this](const platform::Value& stock) {
        if (!stock.is_object() || !stock.contains("name"))
            return;
        const std::string name = ValueConvert::textForm(stock["name"]);
        // The loop does not stop at a match, so if the catalogue repeats a name, each record of
        // that name gets the stock. getHelper, by contrast, returns the first one.
        for (const auto& helper : _helpers) {
            if (helper->name() != name)
                continue;
            helper->fromObject(stock);
            checkValues(*helper);
        }
    });
    writeDeviceCopy();
    notify(HelperEvent::HELPERS_DATA_CHANGE);
}

void HelpersModel::registerMessages(const platform::Value& requests) {
    // The new requests replace the old list rather than joining it, so a message missing from the
    // new data is gone.
    _messages.clear();
    if (!requests.is_array() && !requests.is_object())
        return;
    forEachEntry(requests, [this](const platform::Value& request) {
        if (auto message = MessageVO::fromRequest(request))
            _messages.push_back(std::move(message));
    });
    notify(HelperEvent::MESSAGES_CHANGE);
}

// --- Using and buying ------------------------------------------------------

bool HelpersModel::useHelper(const std::string& name, bool localOnly) {
    // Stock is spent before money. With 2 units and a price of 30, the stock drops to 1 and
    // nothing is paid; with 0 units, 30 is charged in the booster's own currency. If that payment
    // is refused, an alert names the currency and the booster is not activated.
    HelperPtr helper = getHelper(name);
    if (!helper)
        return false;
    if (helper->amount() > 0) {
        // The name is listed once, however many units of it are used.
        if (std::find(_giftsUsed.begin(), _giftsUsed.end(), name) == _giftsUsed.end())
            _giftsUsed.push_back(name);
        return takeOneFromStock(*helper, localOnly);
    }
    if (!pay(*helper, helper->currency(), localOnly)) {
        alertNoCurrency(helper->currency());
        return false;
    }
    // Counts uses that did not come from stock. A price of 0 gets here too, since pay() accepts it
    // without a charge.
    ++_paidUses[name];
    activate(*helper, helper->cost());
    return true;
}

// Spends stock or does nothing: unlike useHelper it does not fall back to money, raises no alert
// and leaves _giftsUsed alone.
bool HelpersModel::consumeHelper(const std::string& name) {
    HelperPtr helper = getHelper(name);
    if (!helper || helper->amount() <= 0)
        return false;
    return takeOneFromStock(*helper, false);
}

// Expects at least one unit in stock, which both callers check first; there is no check here to
// stop the amount from falling below 0.
bool HelpersModel::takeOneFromStock(HelperVO& helper, bool localOnly) {
    helper.setAmount(helper.amount() - 1);
    notify(HelperEvent::HELPERS_DATA_CHANGE);
    writeDeviceCopy();
    if (!localOnly)
        Context::callsMap().useGift(helper.name());
    // The price handed on is 0 because this unit was not paid for now, even if the booster
    // normally costs 30.
    activate(helper, 0);
    return true;
}

// Takes the current price, overrides included. A price of 0 succeeds without touching the user's
// balance; otherwise CASH is charged as cash and any other currency as coins. The result tells the
// caller whether the money was taken.
bool HelpersModel::pay(const HelperVO& helper, const std::string& currency, bool localOnly) {
    if (helper.cost() == 0)
        return true;
    UserModel& user = Context::userModel();
    if (currency == CASH)
        return user.alterCash(-helper.cost(), localOnly);
    return user.alterCoins(-helper.cost(), localOnly);
}

// The test uses the booster's price, not the amount just paid. A unit from stock of a booster
// costing 30 is recorded with price 0, while a booster whose price is 0 is activated without a
// record.
void HelpersModel::activate(const HelperVO& helper, int32_t price) {
    notify(HelperEvent::ACTIVATE_HELPER, helper.name());
    if (helper.cost() != 0)
        recordUse(helper, price);
}

void HelpersModel::recordUse(const HelperVO& helper, int32_t price) {
    StatsController& stats = Context::statsController();
    stats.helperStat(helper.name(), price);
    stats.setStatsData(StatsController::afterPurchaseKey(helper.currency()), false);
}

void HelpersModel::alertNoCurrency(const std::string& currency) {
    OpenAlertEvent alert(OpenAlertEvent::NO_CURRENCY_ALERT,
                         {{"initObj", {{"currency", currency}}}, {"offset", {{"x", 0}, {"y", 10}}}});
    dispatch(alert);
}

bool HelpersModel::buyHelperPackage(const std::string& name) {
    HelperPtr helper = getHelper(name);
    if (!helper)
        return false;
    // A package is always paid in coins, so coins are what the alert names
    // when they fall short, whatever the booster's own currency.
    // The purchase call carries the price to the server, which debits it.
    const int32_t price = helper->cost();
    // Payment comes before any stock change, so a refusal leaves the booster as it was.
    if (!pay(*helper, COINS, true)) {
        alertNoCurrency(COINS);
        return false;
    }
    // With a price of 50, a package of 3 and 1 unit in stock, the player ends with 50 fewer coins
    // and 4 units. The cooldown restarts as well.
    addUnits(name, helper->inPackage());
    Context::callsMap().buyHelpers(name, helper->inPackage(), price);
    notify(HelperEvent::COOLDOWN_TICK);
    notify(HelperEvent::HELPER_DATA_CHANGE, name);
    writeDeviceCopy();
    if (helper->cost() != 0) {
        CallsMap::hasBoughtHelper = true;
        recordUse(*helper, helper->cost());
        GameEvent used(GameEvent::PLAYER_USED_BOOSTER);
        dispatch(used);
    }
    return true;
}

// Charges for a whole set at once, in full or not at all. It leaves stock alone and activates
// nothing; unknown names add nothing, and a name given twice is charged twice.
bool HelpersModel::useBoosters(const std::vector<std::string>& names) {
    int32_t coins = 0;
    int32_t cash = 0;
    for (const auto& name : names) {
        if (HelperPtr helper = getHelper(name))
            (helper->currency() == CASH ? cash : coins) += helper->cost();
    }
    UserModel& user = Context::userModel();
    // Both balances are checked before either is touched. A set costing 60 coins and 5 cash is
    // refused for a player with 100 coins and 4 cash, and the coins stay.
    if (user.coins() < coins || user.cash() < cash)
        return false;
    user.alterCoins(-coins);
    user.alterCash(-cash);
    return true;
}

bool HelpersModel::canAfford(const std::string& name) const {
    HelperPtr helper = getHelper(name);
    if (!helper)
        return false;
    // A unit in stock is enough whatever the price, matching the order in which useHelper spends.
    if (helper->amount() > 0)
        return true;
    const UserModel& user = Context::userModel();
    if (helper->currency() == CASH)
        return helper->cost() <= user.cash();
    if (helper->currency() == COINS)
        return helper->cost() <= user.coins();
    return false;
}

// --- Stock changes ---------------------------------------------------------

void HelpersModel::acceptGift(const std::string& name, const std::string& requestId, int32_t quantity) {
    // A negative quantity would lower the stock in addUnits. With 0 the rest still runs: the
    // request is marked as accepted, and a life gift still gives its life.
    if (quantity < 0) {
        LogUtil::log("HelpersModel", "gift with a negative quantity taken as none", name, quantity);
        quantity = 0;
    }
    markAccepted(requestId);
    // Lives go to LivesModel, where a gift with a request behind it takes a different path from
    // one without. The quantity plays no part in these branches.
    if (name == LIFE_GIFT && !requestId.empty())
        Context::livesModel().addGiftLife();
    else if (name == LIFE_GIFT)
        Context::livesModel().addLife(true);
    else if (name == LIFE_REFILL)
        Context::livesModel().refillLives();
    // The server call is made only when the catalogue holds the name, since addUnits returns false
    // otherwise.
    if (addUnits(name, quantity))
        Context::callsMap().acceptGift(name, requestId, quantity);
    notify(HelperEvent::COOLDOWN_TICK);
}

// The device's own copy of an accepted gift or a bought package; false when
// the catalogue lacks the booster.
bool HelpersModel::addUnits(const std::string& name, int32_t quantity) {
    if (HelperPtr helper = getHelper(name)) {
        helper->setAmount(helper->amount() + quantity);
        auto cooldown = COOLDOWNS.find(name);
        // The countdown starts again at its full length, even if an earlier one was still running.
        helper->setCooldown(cooldown == COOLDOWNS.end() ? 0 : cooldown->second);
        notify(HelperEvent::HELPERS_DATA_CHANGE);
        writeDeviceCopy();
        return true;
    }
    return false;
}

void HelpersModel::markAccepted(const std::string& requestId) {
    // A package bought in the game has no request behind it.
    if (requestId.empty())
        return;
    // An accepted message stays in the list with its flag set; giftsPendingAccept is what leaves
    // it out.
    for (const auto& message : _messages) {
        if (message->requestId() == requestId)
            message->setAccepted(true);
    }
}

void HelpersModel::sendGiftBack(MessagePtr message) {
    if (!message)
        return;
    // The message is passed by value, so this copy of the pointer keeps the record alive for the
    // reads of sender and gift below, after the list has let go of it.
    std::erase(_messages, message);
    std::vector<std::string> sender = {message->senderId()};
    if (message->gift() == LIFE_GIFT)
        Context::friendsModel().sendLife(sender);
    else
        Context::callsMap().sendGifts(message->gift(), sender);
    notify(HelperEvent::MESSAGES_CHANGE);
}

// Applies only while the stock is 0, so a repeated call adds no second unit and sends no second
// purchase. The price goes to the server with the call, and the local balance is not changed here.
void HelpersModel::addPermanentHelper(const std::string& name) {
    HelperPtr helper = getHelper(name);
    if (!helper || helper->type() != PERMANENT_TYPE || helper->amount() != 0)
        return;
    helper->setAmount(1);
    notify(HelperEvent::HELPERS_DATA_CHANGE);
    writeDeviceCopy();
    Context::callsMap().buyHelpers(name, 1, helper->cost());
}

// Changes memory and tells listeners, but writes no device copy and makes no server call of its
// own.
void HelpersModel::addLocalHelper(const std::string& name, int32_t amount) {
    HelperPtr helper = getHelper(name);
    if (!helper)
        return;
    helper->setAmount(helper->amount() + amount);
    notify(HelperEvent::HELPER_DATA_CHANGE, name);
    notify(HelperEvent::HELPERS_DATA_CHANGE);
}

// Unlike addLocalHelper this writes the device copy. With update false the stock changes silently,
// so the caller must see to any refresh.
void HelpersModel::awardHelper(const std::string& name, int32_t amount, bool update) {
    HelperPtr helper = getHelper(name);
    if (!helper)
        return;
    helper->setAmount(helper->amount() + amount);
    if (update) {
        notify(HelperEvent::HELPERS_DATA_CHANGE);
        notify(HelperEvent::HELPER_DATA_CHANGE, name);
    }
    writeDeviceCopy();
}

// This and the two methods below adjust the stock in memory alone, without an event, a device copy
// or a server call.
void HelpersModel::addLocalGift(const std::string& name) {
    if (HelperPtr helper = getHelper(name))
        helper->setAmount(helper->amount() + 1);
}

// Stops at 0, so removing from an empty stock has no effect.
void HelpersModel::removeLocalGift(const std::string& name) {
    if (HelperPtr helper = getHelper(name))
        helper->setAmount(std::max(0, helper->amount() - 1));
}

void HelpersModel::clearLocalGift(const std::string& name) {
    if (HelperPtr helper = getHelper(name))
        helper->setAmount(0);
}

// --- Price overrides -------------------------------------------------------

void HelpersModel::makeSpecialCost(const std::string& name) {
    // A special price of 0 means there is none, so the current price stays. makeZeroCost is the
    // way to make a booster free.
    HelperPtr helper = getHelper(name);
    if (!helper || helper->specialCost() == 0)
        return;
    overrideCost(*helper, helper->specialCost());
}

void HelpersModel::makeZeroCost(const std::string& name) {
    if (HelperPtr helper = getHelper(name))
        overrideCost(*helper, 0);
}

void HelpersModel::overrideCost(HelperVO& helper, int32_t cost) {
    // Back to the normal price first, so a second override never saves the
    // first one's price as the normal one.
    restoreNormalCost(helper.name());
    // With a normal price of 50, a special price of 30 and then makeZeroCost, the restore above
    // puts 50 back, 50 is saved again and the price becomes 0.
    _savedCosts[helper.name()] = helper.cost();
    helper.setCost(cost);
    notify(HelperEvent::HELPERS_DATA_CHANGE);
}

// The saved entry stays after the restore, so calling this again sets the same price. No event is
// sent from here; overrideCost announces the change itself once the new price is set.
void HelpersModel::restoreNormalCost(const std::string& name) {
    auto saved = _savedCosts.find(name);
    HelperPtr helper = getHelper(name);
    // A free booster's saved price of 0 is a price like any other.
    if (saved != _savedCosts.end() && helper)
        helper->setCost(saved->second);
}

void HelpersModel::restoreAllCosts() {
    for (const auto& helper : _helpers)
        restoreNormalCost(helper->name());
}

// --- Queries ---------------------------------------------------------------

HelpersModel::HelperPtr HelpersModel::getHelper(const std::string& name) const {
    // The result shares ownership with the catalogue, so a change made through it is a change to
    // the catalogue. A pointer kept across loadHelpers refers to a record that is no longer
    // listed. Callers must expect null for an unknown name.
    for (const auto& helper : _helpers) {
        if (helper->name() == name)
            return helper;
    }
    return nullptr;
}

// An unknown booster and an empty stock both give 0; getHelper tells them apart.
int32_t HelpersModel::getAmount(const std::string& name) const {
    HelperPtr helper = getHelper(name);
    return helper ? helper->amount() : 0;
}

int32_t HelpersModel::getCooldown(const std::string& name) const {
    HelperPtr helper = getHelper(name);
    return helper ? helper->cooldown() : 0;
}

std::vector<HelpersModel::HelperPtr> HelpersModel::ofType(const std::string& type) const {
    std::vector<HelperPtr> found;
    std::copy_if(_helpers.begin(), _helpers.end(), std::back_inserter(found),
                 [&](const HelperPtr& helper) { return helper->type() == type; });
    return found;
}

std::vector<HelpersModel::HelperPtr> HelpersModel::giftHelpers() const {
    std::vector<HelperPtr> found;
    std::copy_if(_helpers.begin(), _helpers.end(), std::back_inserter(found), [](const HelperPtr& helper) {
        return helper->allowAsGift() && helper->name() == LIFE_GIFT;
    });
    return found;
}

// Keeps the order of the names given, and drops those the catalogue lacks.
std::vector<std::string> HelpersModel::filterByMode(const std::vector<std::string>& names,
                                                    const std::string& mode) const {
    std::vector<std::string> kept;
    std::copy_if(names.begin(), names.end(), std::back_inserter(kept), [&](const std::string& name) {
        HelperPtr helper = getHelper(name);
        return helper && helper->isOfferedIn(mode);
    });
    return kept;
}

// Each record is looked up again by name, so the catalogue's present data decides even if the
// caller holds older records. Null entries are dropped.
std::vector<HelpersModel::HelperPtr> HelpersModel::filterByMode(const std::vector<HelperPtr>& records,
                                                                const std::string& mode) const {
    std::vector<HelperPtr> kept;
    std::copy_if(records.begin(), records.end(), std::back_inserter(kept), [&](const HelperPtr& record) {
        HelperPtr helper = record ? getHelper(record->name()) : nullptr;
        return helper && helper->isOfferedIn(mode);
    });
    return kept;
}

// The level argument is ignored: the highest completed level decides. A booster with minimum level
// 7 is enabled once level 7 has been completed.
bool HelpersModel::isHelperEnabledForLevel(const std::string& name, int32_t) const {
    HelperPtr helper = getHelper(name);
    return helper && Context::userModel().maxCompletedLevel() >= helper->minLevel();
}

// Matches the level before the next one: with next level 8, boosters whose minimum level is 7 are
// returned. Other booster types are left out.
std::vector<HelpersModel::HelperPtr> HelpersModel::getJustUnlockedBoosters() const {
    const int32_t unlocked = Context::userModel().nextLevel() - 1;
    std::vector<HelperPtr> found;
    std::copy_if(_helpers.begin(), _helpers.end(), std::back_inserter(found), [&](const HelperPtr& helper) {
        return (helper->type() == PRE_LEVEL_TYPE || helper->type() == IN_GAME_TYPE) &&
               helper->minLevel() == unlocked;
    });
    return found;
}

// Compares with the next level itself, so with next level 8 it returns the first booster whose
// minimum level is 8, or null.
HelpersModel::HelperPtr HelpersModel::getJustUnlockedBooster() const {
    const int32_t next = Context::userModel().nextLevel();
    for (const auto& helper : _helpers) {
        if ((helper->type() == PRE_LEVEL_TYPE || helper->type() == IN_GAME_TYPE) &&
            helper->minLevel() == next)
            return helper;
    }
    return nullptr;
}

// A life gift is judged by the player's lives, not by a stock. For other boosters the limit itself
// counts as reached: with a limit of 5, 5 units give true and 4 give false. An unknown name gives
// false.
bool HelpersModel::maxReached(const std::string& name) const {
    if (name == LIFE_GIFT) {
        const LivesModel& lives = Context::livesModel();
        return lives.fullLives() >= lives.lifeSlots() || lives.hasUnlimitedLives();
    }
    HelperPtr helper = getHelper(name);
    return helper && helper->amount() >= maxGiftAmount();
}

int32_t HelpersModel::maxGiftAmount() const {
    // Without a limit in the game data every gift is accepted.
    const platform::Value& limit = Context::configValue("MAX_GIFT_AMOUNT");
    return limit.is_null() ? std::numeric_limits<int32_t>::max() : ValueConvert::toInt32(limit);
}

std::vector<HelpersModel::MessagePtr> HelpersModel::giftsPendingAccept() const {
    std::vector<MessagePtr> pending;
    std::copy_if(_messages.begin(), _messages.end(), std::back_inserter(pending),
                 [](const MessagePtr& message) { return !message->accepted(); });
    return pending;
}

int32_t HelpersModel::paidUses(const std::string& name) const {
    auto found = _paidUses.find(name);
    return found == _paidUses.end() ? 0 : found->second;
}

// --- Countdown, device copy, events ---------------------------------------

void HelpersModel::coolDownTick(int32_t elapsedSeconds) {
    // Each booster still cooling down loses the elapsed seconds and sends its own event: 10 with 3
    // elapsed becomes 7. Those at 0 or below are skipped, so a finished countdown sends nothing
    // more.
    for (const auto& helper : _helpers) {
        if (helper->cooldown() <= 0)
            continue;
        helper->setCooldown(helper->cooldown() - elapsedSeconds);
        notify(HelperEvent::COOLDOWN_TICK);
    }
}

// Rewrites the whole list each time, so it must be called after the change it is meant to keep.
// Off mobile it does nothing.
void HelpersModel::writeDeviceCopy() {
    if (!Context::isMobile())
        return;
    platform::Value list = platform::Value::array();
    for (const auto& helper : _helpers) {
        platform::Value record = helper->toObject();
        // The copy keeps the normal price: an override lasts for this run
        // only, and a copy read back on an offline start must not keep it.
        auto saved = _savedCosts.find(helper->name());
        // A booster priced at 50 and made free for now is stored with cost 50, while the record in
        // memory keeps 0.
        if (saved != _savedCosts.end())
            record["cost"] = saved->second;
        list.push_back(std::move(record));
    }
    StorageManager& storage = Context::storageManager();
    storage.getUserData()["helpers"] = std::move(list);
    storage.flushData();
}

// Without a booster name the event carries null data, so listeners must not expect a "helper"
// entry in the general change events.
void HelpersModel::notify(const std::string& type, const std::optional<std::string>& helper) {
    platform::Value data = nullptr;
    if (helper)
        data = {{"helper", *helper}};
    HelperEvent event(type, data);
    dispatch(event);
}

}  // namespace dromly
