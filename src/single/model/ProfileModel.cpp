/*
 * Holds the player's profile in memory, saves it to device storage on mobile, and runs the
 * one-second tick that also counts down the special sale. A sale starts in enableSpecialSale,
 * loses the elapsed seconds in onTick and ends through resetSales, either when it reaches zero or
 * when the deal is bought. The methods that change the sale or the trophies do nothing to them
 * until loadProfile has run. State is changed before the matching event is dispatched, so a
 * listener that asks the model back reads the new values.
 */
#include "single/model/ProfileModel.h"

#include <algorithm>
#include <cmath>

#include "core/managers/StorageManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ValueConvert.h"
#include "core/vos/FieldTable.h"
#include "platform/clock/Clock.h"
#include "platform/clock/Timer.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/controller/CallsMap.h"
#include "single/events/ProductEvent.h"
#include "single/events/ProfileEvent.h"

namespace dromly {

namespace {

using platform::Value;

const char* const LOG_KEY = "ProfileModel";

void dispatch(platform::Event& event) {
    if (auto* bus = Context::dispatcher())
        bus->dispatchEvent(event);
}

// The server names deals by number; an id that is not one cannot be told.
std::optional<int32_t> serverSaleId(const std::string& saleId) {
    // The empty check is needed on its own: all_of is true for an empty string, and std::stod
    // throws when it finds no digits.
    if (saleId.empty() ||
        !std::all_of(saleId.begin(), saleId.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return ValueConvert::toInt32(std::stod(saleId));
}

int32_t saleDuration() {
    const Value& value = Context::configValue("SPECIAL_SALE_COOLDOWN");
    if (ValueKinds::isNumberLike(value))
        return ValueConvert::toInt32(ValueConvert::toNumber(value));
    LogUtil::log(LOG_KEY, "CONFIG", "SPECIAL_SALE_COOLDOWN",
                 "is missing or not a number; the sale does not run");
    // With a cooldown of 0, isDeal() is false and onTick does not count the sale down.
    return 0;
}

}  // namespace

ProfileModel::ProfileModel(platform::Clock& clock)
    : _clock(clock),
      _idtTick(std::make_unique<platform::Timer>(clock, TICK_MS)),
      _tickEvent(std::make_unique<ProfileEvent>(ProfileEvent::TICK)) {
    _idtTick->onTick().add([this] { onTick(); });
    _idtTick->start();
}

// Defined here, where Timer and ProfileEvent are complete types; the header only forward-declares
// them, and unique_ptr cannot delete an incomplete type.
ProfileModel::~ProfileModel() = default;

void ProfileModel::loadProfile(const Value& data) {
    _profile = ProfileVO::fromObject(data);
    writeDeviceCopy();
}

// --- The special sale --------------------------------------------------------------------------

void ProfileModel::enableSpecialSale(const std::string& saleId) {
    if (!_profile) {
        LogUtil::log(LOG_KEY, "no profile yet; the sale", saleId, "does not start");
        return;
    }
    if (const auto id = serverSaleId(saleId))
        Context::callsMap().enableSpecialSale(*id);
    else
        LogUtil::log(LOG_KEY, "the sale id", saleId, "is not a number; the server is not told");
    // Replaces a sale that is already running, so the countdown starts again from the full
    // duration.
    _profile->specialSale = ProfileVO::SpecialSale{saleId, saleDuration()};
    writeDeviceCopy();
    dispatchSaleUpdated();
    dispatchSaleTick();
}

void ProfileModel::disableSpecialSale(const std::string& saleId) {
    if (const auto id = serverSaleId(saleId))
        Context::callsMap().disableSpecialSale(*id);
    resetSales();
}

void ProfileModel::resetSales() {
    if (!_profile)
        return;
    _profile->specialSale.reset();
    writeDeviceCopy();
    dispatchSaleUpdated();
}

int32_t ProfileModel::getSaleCooldown() const {
    if (!_profile || !_profile->specialSale)
        return 0;
    return _profile->specialSale->cooldown;
}

std::optional<std::string> ProfileModel::getSaleId() const {
    if (!_profile || !_profile->specialSale)
        return std::nullopt;
    return _profile->specialSale->saleId;
}

// --- Trophies ----------------------------------------------------------------------------------

void ProfileModel::awardTrophy(int32_t trophyId) {
    if (!_profile) {
        LogUtil::log(LOG_KEY, "no profile yet; the trophy", trophyId, "is not awarded");
        return;
    }
    auto& held = _profile->trophies;
    // A trophy already held is neither stored nor reported to the server a second time.
    if (std::find(held.begin(), held.end(), trophyId) != held.end())
        return;
    held.push_back(trophyId);
    writeDeviceCopy();
    Context::callsMap().awardTrophy(std::to_string(trophyId));
}

const std::vector<int32_t>& ProfileModel::trophies() const {
    static const std::vector<int32_t> NONE;
    return _profile ? _profile->trophies : NONE;
}

// --- The tick ----------------------------------------------------------------------------------

// The elapsed time is measured, not counted: after the application stood
// still the sale catches up in one tick.
void ProfileModel::onTick() {
    const double now = _clock.milliseconds();
    // A gap of 2600 ms rounds to 3 seconds. The first tick has no earlier time to measure from and
    // counts as 1.
    const int32_t elapsed =
        _lastTickTime != 0 ? ValueConvert::toInt32(std::round((now - _lastTickTime) / 1000)) : 1;
    _lastTickTime = now;
    // Sent before the countdown, so TICK listeners still read the sale's cooldown from before this
    // second.
    dispatch(*_tickEvent);
    if (getSaleCooldown() <= 0)
        return;
    // A positive cooldown proves that profile and sale exist. With 5 seconds left and 60 elapsed,
    // the result is 0 and not -55.
    _profile->specialSale->cooldown = std::max(0, _profile->specialSale->cooldown - elapsed);
    dispatchSaleTick();
    // Checked afresh because a listener of the sale tick may have ended or replaced the sale.
    if (_profile && _profile->specialSale && _profile->specialSale->cooldown == 0)
        resetSales();
}

void ProfileModel::dispatchSaleTick() {
    ProfileEvent event(ProfileEvent::SALE_COOLDOWN_TICK, {{"cooldown", getSaleCooldown()}});
    dispatch(event);
}

void ProfileModel::dispatchSaleUpdated() {
    ProductEvent event(ProductEvent::SPECIAL_SALE_UPDATED);
    dispatch(event);
}

// The browser build keeps no copy of the profile.
void ProfileModel::writeDeviceCopy() {
    if (!Context::isMobile() || !_profile)
        return;
    StorageManager& storage = Context::storageManager();
    storage.getUserData()["profile"] = _profile->toObject();
    storage.flushData();
}

}  // namespace dromly
