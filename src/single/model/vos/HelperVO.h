#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/vos/GenericVO.h"
#include "platform/value/Value.h"

namespace dromly {

// One booster of the catalogue and what the player holds of it. The game
// data gives each booster as a row of nine values; the device keeps the
// whole record as a plain object.
class HelperVO : public GenericVO {
public:
    // The order of the values in a row of the game data's booster table.
    static inline const std::array<const char*, 9> ROW_FIELDS = {
        "name", "type", "cost", "currency", "allowAsGift", "minLevel", "params", "modes", "inPackage"};

    // A record from one table row. A short row takes the defaults for the
    // values it lacks, and values past the ninth are ignored.
    static HelperVO fromRow(const platform::Value& row);

    const std::string& name() const { return _name; }
    const std::string& type() const { return _type; }
    int32_t minLevel() const { return _minLevel; }
    int32_t cost() const { return _cost; }
    void setCost(int32_t cost) { _cost = cost; }
    const std::string& currency() const { return _currency; }
    bool allowAsGift() const { return _allowAsGift; }
    int32_t amount() const { return _amount; }
    void setAmount(int32_t amount) { _amount = amount; }
    int32_t cooldown() const { return _cooldown; }
    void setCooldown(int32_t seconds) { _cooldown = seconds; }
    const platform::Value& params() const { return _params; }
    // Null when the booster is offered in every mode.
    const platform::Value& modes() const { return _modes; }
    int32_t inPackage() const { return _inPackage; }

    // The seconds a player waits after accepting a gift of this booster
    // before accepting another; 0 when the row sets none.
    int32_t coolDownParam() const;
    // The second price of the booster; 0 when it has none.
    int32_t specialCost() const;
    // Offered in the mode: the booster lists no modes, or lists this one.
    bool isOfferedIn(const std::string& mode) const;

    // Values of the wrong kind (from the device or the server) are logged
    // and leave their fields as they were.
    void fromObject(const platform::Value& source) override;
    const Fields& fieldTable() const override;

private:
    int32_t intParam(const char* key) const;

    std::string _name;
    std::string _type;
    int32_t _minLevel = 0;
    int32_t _cost = 0;
    std::string _currency;
    bool _allowAsGift = false;
    int32_t _amount = 0;
    int32_t _cooldown = 0;
    platform::Value _params;
    platform::Value _modes;
    int32_t _inPackage = 0;
};

}  // namespace dromly
