#pragma once

#include <cstdint>

#include "core/ui/Button.h"
#include "single/view/alerts/SystemAlert.h"

namespace dromly {

// Told to a player without a whole life who wants to play a level: when the
// next life comes, and the way to more lives. Opened with {levelNo, isEgl},
// which the lives panel gets as it stands, so that a refill there leads on
// to that level's start. Turning the offer down shows the player's other
// games, when the cross-promotion has some for this moment, and tells the
// adverts.
class NoLivesAlert : public SystemAlert {
public:
    static inline const std::string PROMO_SLOT = "out_of_lives";

    NoLivesAlert() : SystemAlert("NoLivesAlert") {}

    int32_t levelNo() const { return _levelNo; }
    Button* addLivesButton() const { return _addLivesButton.get(); }
    Button* cancelButton() const { return _cancelButton.get(); }

protected:
    void createChildren() override;

private:
    void addLives();
    void cancel();

    int32_t _levelNo = 0;
    ButtonPtr _addLivesButton;
    ButtonPtr _cancelButton;
};

}  // namespace dromly
