#pragma once

#include "core/ui/Screen.h"

namespace dromly {

// The first screen: the loading progress while the start-up assets arrive,
// then either the way into the game or the sign-in buttons. So far it
// carries what the loading chain hands it; its bar, texts and buttons come
// with the start screen's own views.
class StartScreen : public Screen {
public:
    AssetList getRequiredAssets(const platform::Value& initObj = nullptr) override;
    AssetList getAssetsToUnload() override;

    // The loaded share of the start-up assets, 0 to 1.
    void updateProgress(double ratio);
    double progress() const { return _progress; }

    // Into level 1 for a player who has completed none, else to the map.
    void moveToMap();
    // Mobile only: the sign-in choices in place of the loading progress.
    void showButtons();
    bool buttonsShown() const { return _buttonsShown; }

private:
    double _progress = 0;
    bool _buttonsShown = false;
};

}  // namespace dromly
