#pragma once

#include <cstdint>

#include "core/ui/Button.h"
#include "single/view/alerts/SystemAlert.h"

namespace dromly {

// Told to a player without a whole life who wants to play a level: when the
// next life comes. Opened with {levelNo, isEgl}.
//
// So far it only tells: the lives offers come with the store.
class NoLivesAlert : public SystemAlert {
public:
    NoLivesAlert() : SystemAlert("NoLivesAlert") {}

    int32_t levelNo() const { return _levelNo; }
    Button* closeButtonOfAlert() const { return _okButton.get(); }

protected:
    void createChildren() override;

private:
    int32_t _levelNo = 0;
    ButtonPtr _okButton;
};

}  // namespace dromly
