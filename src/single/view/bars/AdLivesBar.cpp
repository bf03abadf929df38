#include "single/view/bars/AdLivesBar.h"

#include "single/Context.h"
#include "single/model/AdMediationModel.h"
#include "single/model/LivesModel.h"

namespace dromly {

AdLivesBar::AdLivesBar() : RewardedAdBar(AdMediationModel::AD_LIVES, "AdLivesBar", "bars/life") {}

std::string AdLivesBar::readyLabel(const platform::Value&) const {
    return FREE;
}

void AdLivesBar::afterTick() {
    if (Context::livesModel().hasMaximumLives())
        setVisible(false);
}

// Capped at the slots, so a player the award already filled up gets
// nothing more; the server pays this life as it pays the award.
void AdLivesBar::onAwarded() {
    Context::livesModel().addLife();
}

}  // namespace dromly
