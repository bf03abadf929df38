#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/value/Value.h"

namespace platform {
class Image;
}

namespace dromly {

// The maker's other games that the game promotes, per slot of the
// cross-promotion panel, as the cross-promotion document lists them: which
// slot has games, a pick by weight, stepping through a slot, the promoted
// game's picture and its store page.
class CrossPromotionModel {
public:
    static inline const std::string OUT_OF_LIVES_SLOT = "out_of_lives";
    static inline const std::string MORE_GAMES_SLOT = "more_games";
    // Listed by the document, but nothing opens it.
    static inline const std::string START_GAME_SLOT = "in_game";
    // The automatic pop-ups offer cross-promotion only while this is on.
    static inline bool ENABLE_CROSS_PROMOTION = true;

    using Game = std::shared_ptr<const platform::Value>;

    CrossPromotionModel() = default;
    CrossPromotionModel(const CrossPromotionModel&) = delete;
    CrossPromotionModel& operator=(const CrossPromotionModel&) = delete;

    // Downloads the cross-promotion document at the address the start-up
    // reply gives and takes it in; nothing for an empty address. A failed
    // download is only logged: the slots keep their games.
    void loadCrossPromoData(const std::string& endpoint);
    // Asks for the picture of every game of every slot, so the panel shows
    // one at once; a document that arrives later has its pictures asked for
    // as it is taken in.
    void preloadPromoImages();

    // Takes in a cross-promotion document (JSON text): every slot it holds a
    // list for gets that list, the others keep theirs; then
    // "crossPromoDataLoaded". A text that is not a JSON object changes
    // nothing and announces nothing.
    void parseCrossPromoData(const std::string& document);

    // The slot lists at least one game (more than one with `multiple`).
    bool hasPromoGames(const std::string& slot, bool multiple = false) const;
    // A game of the slot drawn by weight becomes the current one; its picture
    // is loaded into `picture`. Its name, or "" for an empty slot.
    std::string getPromoGame(const std::string& slot, const std::shared_ptr<platform::Image>& picture);
    // The next (direction above 0) or previous game of the slot, wrapping at
    // both ends, becomes the current one; its picture is loaded into `picture`.
    std::string getNextGame(const std::string& slot, const std::shared_ptr<platform::Image>& picture,
                            int direction);
    // Records the visit and opens the current game's store page for this
    // device; nothing without a current game.
    void gotoPromoGame(const std::string& slot);

    // The game last picked or stepped to, in whichever slot; none before.
    const Game& currentGame() const { return _currentGame; }
    const std::vector<Game>& games(const std::string& slot) const;

    // The game's picture for this device: the entry of its platform, else
    // the first entry; "" when it has none.
    static std::string pictureAddress(const platform::Value& game);
    // The platform a picture entry names: "ios", "android", "aws", "fb" in
    // the browser build, or any other device's code in lower case.
    static std::string platformKey();
    // The store page for this device; "" where the game has none.
    static std::string storeAddress(const platform::Value& game);

private:
    static std::vector<Game> keepForced(std::vector<Game> games);
    static std::string nameOf(const Game& game);
    const Game& drawByWeight(const std::vector<Game>& games) const;
    void loadPicture(const std::shared_ptr<platform::Image>& picture) const;

    std::map<std::string, std::vector<Game>> _slots;
    bool _preloading = false;
    // Pictures asked for already, whether or not they have arrived.
    std::set<std::string> _preloaded;
    Game _currentGame;
};

}  // namespace dromly
