/*
 * Turns a JSON document into lists of promoted games per slot and keeps one current game that
 * picking and stepping move. Data flows from the download through parseCrossPromoData into the
 * slots, which the picking, stepping and preloading methods then read. The current game is shared
 * by all slots and held by shared pointer, so it outlives a slot list that a newer document
 * replaces. Opening a store page acts on that game, so a pick or a step has to come first.
 */
#include "single/model/CrossPromotionModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/managers/AssetsManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/RandomSource.h"
#include "core/utils/ViewUtil.h"
#include "platform/assets/DataLoader.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Image.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/controller/StatsController.h"
#include "single/events/CrossPromoEvent.h"

namespace dromly {

namespace {

const char* const LOG = "CrossPromotionModel";

std::string textOf(const platform::Value& record, const char* name) {
    // A missing member or one of another type, such as a number, reads as "" and is not converted.
    const platform::Value& value = ObjectUtil::member(record, name);
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::string lowerCase(std::string text) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, which a plain char may hold.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// How many places a game takes in the draw: its weight in hundredths.
std::size_t placesOf(const platform::Value& game) {
    const platform::Value& weight = ObjectUtil::member(game, "weight");
    if (!weight.is_number())
        return 0;
    // A weight of 0.25 gives 25 places, while 0.005 gives 0.5, floored to none. Zero and negative
    // weights also get no place.
    const double places = std::floor(weight.get<double>() * 100);
    return places > 0 ? static_cast<std::size_t>(places) : 0;
}

}  // namespace

// --- The document ----------------------------------------------------------------

void CrossPromotionModel::loadCrossPromoData(const std::string& endpoint) {
    if (endpoint.empty())
        return;
    Context::assetsManager().loadData(
        endpoint, [this](platform::DataLoader& done) { parseCrossPromoData(done.data()); },
        [endpoint](const std::string& error) {
            LogUtil::log(LOG, "the cross-promotion document did not load:", endpoint, error);
        });
}

void CrossPromotionModel::preloadPromoImages() {
    // Stays on from here, so parseCrossPromoData calls this method again for each later document;
    // the set of addresses keeps a picture from being asked for twice.
    _preloading = true;
    for (const auto& [slot, list] : _slots)
        for (const Game& game : list)
            if (const std::string address = pictureAddress(*game);
                !address.empty() && _preloaded.insert(address).second)
                Context::assetsManager().loadPhoto(address, nullptr, {}, [address](const std::string& error) {
                    LogUtil::log(LOG, "the picture did not load:", address, error);
                });
}

void CrossPromotionModel::parseCrossPromoData(const std::string& document) {
    // With exceptions switched off, malformed text gives a discarded value, which the object check
    // below turns away.
    platform::Value parsed = platform::Value::parse(document, nullptr, false);
    if (!parsed.is_object()) {
        LogUtil::log(LOG, "the cross-promotion document is not a JSON object; the slots stay as they were");
        return;
    }
    for (const std::string& slot : {OUT_OF_LIVES_SLOT, MORE_GAMES_SLOT, START_GAME_SLOT}) {
        const platform::Value& list = ObjectUtil::member(parsed, slot.c_str());
        if (!list.is_array())
            continue;
        std::vector<Game> games;
        for (const auto& record : list) {
            if (record.is_object())
                games.push_back(std::make_shared<const platform::Value>(record));
            else
                LogUtil::log(LOG, "a game of", slot, "is not a record:", record.dump());
        }
        // Replaces the whole list, so an empty array in the document empties the slot, while a
        // slot without an array was skipped above.
        _slots[slot] = keepForced(std::move(games));
    }
    if (_preloading)
        preloadPromoImages();
    // Sent after the slots are filled, so a listener that reads them sees the new games.
    CrossPromoEvent loaded(CrossPromoEvent::CROSS_PROMO_DATA_LOADED);
    if (platform::EventDispatcher* bus = Context::dispatcher())
        bus->dispatchEvent(loaded);
}

// Games the maker pushes: when any game is forced, the slot shows only those.
std::vector<CrossPromotionModel::Game> CrossPromotionModel::keepForced(std::vector<Game> games) {
    std::vector<Game> forced;
    for (const Game& game : games)
        if (ObjectUtil::toBoolean(ObjectUtil::member(*game, "force")))
            forced.push_back(game);
    return forced.empty() ? games : forced;
}

const std::vector<CrossPromotionModel::Game>& CrossPromotionModel::games(const std::string& slot) const {
    // A shared empty list lets an unknown slot return a reference that stays valid.
    static const std::vector<Game> NONE;
    auto found = _slots.find(slot);
    return found == _slots.end() ? NONE : found->second;
}

bool CrossPromotionModel::hasPromoGames(const std::string& slot, bool multiple) const {
    return games(slot).size() > (multiple ? 1u : 0u);
}

// --- Picking and stepping --------------------------------------------------------

std::string CrossPromotionModel::getPromoGame(const std::string& slot,
                                              const std::shared_ptr<platform::Image>& picture) {
    const std::vector<Game>& list = games(slot);
    if (list.empty())
        return "";
    // A lone game is taken without a draw, whatever its weight, so no random number is used up.
    _currentGame = list.size() == 1 ? list.front() : drawByWeight(list);
    loadPicture(picture);
    return nameOf(_currentGame);
}

// Each game takes its weight in hundredths of the places of one draw. When no
// game has a place (every weight below a hundredth) each takes one, so the
// panel still shows a game.
const CrossPromotionModel::Game& CrossPromotionModel::drawByWeight(const std::vector<Game>& list) const {
    std::vector<std::size_t> places;
    // Repeats each game's index once per place. Weights 0.5 and 0.25 give 75 places: 0 to 49 hold
    // the first game, 50 to 74 the second.
    for (std::size_t i = 0; i < list.size(); ++i)
        places.insert(places.end(), placesOf(*list[i]), i);
    if (places.empty()) {
        LogUtil::log(LOG, "no game of the slot has a weight; each counts once");
        for (std::size_t i = 0; i < list.size(); ++i)
            places.push_back(i);
    }
    // With those 75 places, a random 0.7 gives 52.5, cut to 52, which is the second game. The min
    // below keeps the index in range should the product reach 75.
    const auto drawn = static_cast<std::size_t>(RandomSource::random() * static_cast<double>(places.size()));
    return list[places[std::min(drawn, places.size() - 1)]];
}

std::string CrossPromotionModel::getNextGame(const std::string& slot,
                                             const std::shared_ptr<platform::Image>& picture, int direction) {
    const std::vector<Game>& list = games(slot);
    if (list.empty())
        return "";
    const auto count = static_cast<long>(list.size());
    // Compares pointers, not contents: a game picked from another slot, or from a list since
    // replaced, is not found and gets index -1.
    auto found = std::find(list.begin(), list.end(), _currentGame);
    const long index = found == list.end() ? -1 : static_cast<long>(found - list.begin());
    // With three games, stepping on from index 2 wraps to 0 and stepping back from 0 wraps to 2.
    // From -1, forward starts at the first game and back at the last. A direction of 0 counts as
    // back.
    long next = 0;
    if (direction > 0)
        next = index < 0 || index + 1 >= count ? 0 : index + 1;
    else
        next = index <= 0 ? count - 1 : index - 1;
    _currentGame = list[static_cast<std::size_t>(next)];
    loadPicture(picture);
    return nameOf(_currentGame);
}

std::string CrossPromotionModel::nameOf(const Game& game) {
    return game ? textOf(*game, "game_name") : std::string();
}

// --- Pictures and links ----------------------------------------------------------

std::string CrossPromotionModel::platformKey() {
    const std::string platform = ViewUtil::getPlatform(Context::isMobile());
    return platform == ViewUtil::AMAZON_SYSTEM ? "aws" : lowerCase(platform);
}

std::string CrossPromotionModel::pictureAddress(const platform::Value& game) {
    const platform::Value& urls = ObjectUtil::member(game, "urls");
    if (!urls.is_array() || urls.empty() || !urls[0].is_array() || urls[0].empty())
        return "";
    // The pictures sit one level down, as a list inside the urls list; just the first inner list
    // is read.
    const platform::Value& entries = urls[0];
    const std::string key = platformKey();
    // An entry for this platform with an empty url is passed over, so the fallback below can still
    // supply a picture.
    for (const auto& entry : entries)
        if (textOf(entry, "mobile_platform") == key && !textOf(entry, "url").empty())
            return textOf(entry, "url");
    return textOf(entries[0], "url");
}

void CrossPromotionModel::loadPicture(const std::shared_ptr<platform::Image>& picture) const {
    const std::string address = _currentGame ? pictureAddress(*_currentGame) : std::string();
    // Returns before touching the image, so it keeps what it showed before.
    if (address.empty()) {
        LogUtil::log(LOG, "no picture for", nameOf(_currentGame));
        return;
    }
    Context::assetsManager().loadPhoto(address, picture, {}, [address](const std::string& error) {
        LogUtil::log(LOG, "the picture did not load:", address, error);
    });
}

std::string CrossPromotionModel::storeAddress(const platform::Value& game) {
    // Off mobile, the desktop page is used and the system is not looked at.
    if (!Context::isMobile())
        return textOf(game, "game_desktop_url");
    const std::string platform = ViewUtil::getPlatform();
    if (platform == ViewUtil::IOS_SYSTEM)
        return textOf(game, "game_mob_ios_url");
    if (platform == ViewUtil::ANDROID_SYSTEM)
        return textOf(game, "game_mob_android_url");
    if (platform == ViewUtil::AMAZON_SYSTEM)
        return textOf(game, "game_mob_aws_url");
    return "";
}

void CrossPromotionModel::gotoPromoGame(const std::string& slot) {
    if (!_currentGame)
        return;
    // Recorded before the address is looked up, so the visit counts even when this device has no
    // store page. The slot serves the statistic alone; the page opened is that of the current
    // game, whichever slot it came from.
    Context::xPromoStatsController().xPromoStat(nameOf(_currentGame), slot);
    const std::string address = storeAddress(*_currentGame);
    if (address.empty()) {
        LogUtil::log(LOG, "no store page of", nameOf(_currentGame), "for this device");
        return;
    }
    LogUtil::log(LOG, "opening", nameOf(_currentGame), address);
    Context::callsMap().gotoURL(address, nullptr, true);
}

}  // namespace dromly
