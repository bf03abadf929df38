#pragma once

#include <string>

#include "core/vos/GenericVO.h"
#include "platform/value/Value.h"

namespace dromly {

// One advert trigger of the start-up configuration: a named moment of the
// game, what it would show, its chance, its networks and the event
// parameters it answers to.
class TriggerVO : public GenericVO {
public:
    static inline const std::string DEFAULT_TYPE = "interstitial";

    const std::string& name() const { return _name; }
    const std::string& type() const { return _type; }
    // 0 (or none) fires every time.
    double probability() const { return _probability; }
    // None (null) means every active network.
    const platform::Value& networks() const { return _networks; }
    // Compared by exact typed equality: the number 3 is not the text "3".
    const platform::Value& params() const { return _params; }
    // The trigger answers an event with this parameter (null: none).
    bool answers(const platform::Value& param) const;

    const Fields& fieldTable() const override;

protected:
    void onFilled() override;

private:
    std::string _name;
    std::string _type;
    double _probability = 0;
    platform::Value _networks;
    platform::Value _params;
};

}  // namespace dromly
