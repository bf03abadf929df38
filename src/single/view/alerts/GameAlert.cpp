/*
 * Gives the in-level alerts their two ways out and their price and balance displays. The ways out
 * differ in timing: resuming waits for the close to finish, while ending follows the start of the
 * close directly.
 */
#include "single/view/alerts/GameAlert.h"

#include <string>

#include "core/managers/LayoutManager.h"
#include "single/Context.h"
#include "single/model/GameModel.h"
#include "single/model/HelpersModel.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

void GameAlert::closeAndResume() {
    // The resume runs as the close callback, by which time the Context may be gone, hence the
    // check. The lambda captures nothing of the alert.
    close([] {
        if (Context::hasInstance())
            Context::gameModel().resumeGame();
    });
}

void GameAlert::closeAndEnd(const std::string& ending) {
    close();
    Context::gameModel().endGame(ending);
}

std::shared_ptr<platform::TextField> GameAlert::addPrice(Button& button, const std::string& booster,
                                                         bool cashSymbol) {
    auto helper = Context::helpersModel().getHelper(booster);
    const std::string symbolKey = key(cashSymbol ? "cashSymbol" : "coinSymbol");
    // Layout places a part in the alert's coordinates, so the button's position is subtracted
    // before the part moves inside: x 150 on a button at x 100 becomes 50. The button must
    // therefore be positioned before addPrice is called. Parts don't take touches, which leaves
    // them to the button.
    auto inButton = [&button](platform::DisplayObject& part) {
        part.setX(part.x() - button.x());
        part.setY(part.y() - button.y());
        part.setTouchable(false);
        button.container()->addChild(part.sharedFromThis());
    };
    if (auto symbol =
            PanelParts::image(*this, cashSymbol ? "bars/cash" : "bars/coin", symbolKey, layoutName()))
        inButton(*symbol);
    // A booster missing from the catalogue shows a price of 0.
    auto price = PanelParts::text(*this, key("txtCost"), std::to_string(helper ? helper->cost() : 0));
    LayoutManager::position(price.get(), key("txtCost"));
    inButton(*price);
    return price;
}

std::shared_ptr<platform::TextField> GameAlert::addBalance(bool cash) {
    PanelParts::image(*this, "bars/livesBar", key("currencyBar"), layoutName());
    UserModel& user = Context::userModel();
    auto balance =
        PanelParts::text(*this, key("txtBalance"), std::to_string(cash ? user.cash() : user.coins()));
    PanelParts::image(*this, cash ? "bars/cash" : "bars/coin",
                      key(cash ? "cashBalanceSymbol" : "coinsBalanceSymbol"), layoutName());
    return balance;
}

}  // namespace dromly
