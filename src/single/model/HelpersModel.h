#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/value/Value.h"

namespace platform {
class Clock;
}  // namespace platform

namespace dromly {

class HelperVO;
class MessageVO;
class SecondTicker;

// The booster catalogue, the player's boosters and the gift inbox. Boosters
// are used out of stock or paid for on the spot; every use is announced on
// the bus ("activateHelper") so the game screen applies it, and every change
// of stock goes to the device copy and, queued, to the server.
class HelpersModel {
public:
    using HelperPtr = std::shared_ptr<HelperVO>;
    using MessagePtr = std::shared_ptr<MessageVO>;

    // Lives can be sent as gifts.
    static inline bool ENABLE_LIFE_GIFT = false;
    // The accept cooldown of each booster that sets one, in seconds; kept
    // for the whole run.
    static inline std::map<std::string, int32_t> COOLDOWNS;

    // Booster types.
    static inline const std::string PRE_LEVEL_TYPE = "preLevel";
    static inline const std::string IN_GAME_TYPE = "inGame";
    static inline const std::string FIXED_GAME_TYPE = "fixed";
    static inline const std::string PERMANENT_TYPE = "permanent";

    // Booster names.
    static inline const std::string TIME_BONUS = "timeBonus";
    static inline const std::string MOVES_BONUS = "movesBonus";
    static inline const std::string STRIPES = "stripes";
    static inline const std::string WRAPS = "wraps";
    static inline const std::string COLOR_BOMB = "colorBomb";
    static inline const std::string AREA_BOMB = "areaBomb";
    static inline const std::string HAMMER_IN_GAME = "booster1";
    static inline const std::string ROW_BOMB_IN_GAME = "booster2";
    static inline const std::string COLUMN_BOMB_IN_GAME = "booster3";
    static inline const std::string COLOR_BOMB_IN_GAME = "booster4";
    static inline const std::string SMASH = "smash";
    static inline const std::string DRAGON = "dragon";
    static inline const std::string SWITCH = "switch";
    static inline const std::string WAND = "wand";
    static inline const std::string LIFE_REFILL = "lifeRefill";
    static inline const std::string LIFE_GIFT = "life";
    static inline const std::string EXTRA_TIME = "extraTime";
    static inline const std::string EXTRA_MOVES = "extraMoves";
    static inline const std::string SHUFFLE = "shuffle";
    static inline const std::string NEUTRALIZE_BOMB = "neutralizeBomb";

    // The cooldowns count down on this clock, one tick a second from now on.
    explicit HelpersModel(platform::Clock& clock);
    ~HelpersModel();
    HelpersModel(const HelpersModel&) = delete;
    HelpersModel& operator=(const HelpersModel&) = delete;

    // --- Loading
    // The catalogue from the game data's rows of nine values.
    void loadHelpers(const platform::Value& rows);
    // The player's stock: objects with a `name` and any record fields, laid
    // over the catalogue records of that name.
    void loadUserHelpers(const platform::Value& helpers);
    // The gift inbox from the delivered game requests.
    void registerMessages(const platform::Value& requests);
    void clearMessages() { _messages.clear(); }

    // --- Using and buying; each answers whether the booster was used or bought.
    // One unit out of stock, or the price when none is owned.
    bool useHelper(const std::string& name, bool localOnly = false);
    // One unit out of stock only.
    bool consumeHelper(const std::string& name);
    // One package of the booster, always paid in coins.
    bool buyHelperPackage(const std::string& name);
    // The prices of several boosters at once; the stock is not touched.
    bool useBoosters(const std::vector<std::string>& names);
    bool canAfford(const std::string& name) const;

    // --- Stock changes
    void acceptGift(const std::string& name, const std::string& requestId, int32_t quantity = 1);
    // The message leaves the inbox.
    void sendGiftBack(MessagePtr message);
    void addPermanentHelper(const std::string& name);
    void addLocalHelper(const std::string& name, int32_t amount);
    void awardHelper(const std::string& name, int32_t amount, bool update = true);
    void addLocalGift(const std::string& name);
    void removeLocalGift(const std::string& name);
    void clearLocalGift(const std::string& name);

    // --- Price overrides; the normal price is kept aside until restored.
    void makeSpecialCost(const std::string& name);
    void makeZeroCost(const std::string& name);
    void restoreNormalCost(const std::string& name);
    void restoreAllCosts();

    // --- Queries
    HelperPtr getHelper(const std::string& name) const;
    int32_t getAmount(const std::string& name) const;
    int32_t getCooldown(const std::string& name) const;
    const std::vector<HelperPtr>& helpers() const { return _helpers; }
    std::vector<HelperPtr> preLevelHelpers() const { return ofType(PRE_LEVEL_TYPE); }
    std::vector<HelperPtr> inGameHelpers() const { return ofType(IN_GAME_TYPE); }
    std::vector<HelperPtr> permanentHelpers() const { return ofType(PERMANENT_TYPE); }
    std::vector<HelperPtr> giftHelpers() const;
    // The entries offered in the mode, as they came; names the catalogue
    // lacks are dropped.
    std::vector<std::string> filterByMode(const std::vector<std::string>& names,
                                          const std::string& mode) const;
    std::vector<HelperPtr> filterByMode(const std::vector<HelperPtr>& records, const std::string& mode) const;
    bool isHelperEnabledForLevel(const std::string& name, int32_t levelNo) const;
    std::vector<HelperPtr> getJustUnlockedBoosters() const;
    HelperPtr getJustUnlockedBooster() const;
    // No further gift of the booster can be accepted.
    bool maxReached(const std::string& name) const;
    const std::vector<MessagePtr>& messages() const { return _messages; }
    bool hasMessages() const { return !_messages.empty(); }
    std::vector<MessagePtr> giftsPendingAccept() const;
    // The boosters used out of stock, each once.
    const std::vector<std::string>& giftsUsed() const { return _giftsUsed; }
    bool hasBoughtHelpers() const { return !_paidUses.empty(); }
    int32_t paidUses(const std::string& name) const;
    bool isAnyHelperUsed() const { return _isAnyHelperUsed; }
    void setIsAnyHelperUsed(bool used) { _isAnyHelperUsed = used; }

private:
    void coolDownTick(int32_t elapsedSeconds);
    std::vector<HelperPtr> ofType(const std::string& type) const;
    bool takeOneFromStock(HelperVO& helper, bool localOnly);
    bool pay(const HelperVO& helper, const std::string& currency, bool localOnly);
    void activate(const HelperVO& helper, int32_t price);
    void recordUse(const HelperVO& helper, int32_t price);
    void alertNoCurrency(const std::string& currency);
    void markAccepted(const std::string& requestId);
    bool addUnits(const std::string& name, int32_t quantity);
    void overrideCost(HelperVO& helper, int32_t cost);
    static void checkValues(HelperVO& helper);
    void switchMobileBoosters();
    void writeDeviceCopy();
    void notify(const std::string& type, const std::optional<std::string>& helper = std::nullopt);
    int32_t maxGiftAmount() const;

    std::unique_ptr<SecondTicker> _ticker;
    std::vector<HelperPtr> _helpers;
    std::map<std::string, int32_t> _savedCosts;
    std::vector<MessagePtr> _messages;
    std::vector<std::string> _giftsUsed;
    std::map<std::string, int32_t> _paidUses;
    bool _isAnyHelperUsed = false;
};

}  // namespace dromly
