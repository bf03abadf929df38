#pragma once

#include "single/view/alerts/SystemAlert.h"

namespace dromly {

// The notice behind the map's offline icon: sad chicks, a title, a message
// and an OK button.
class OfflineAlert : public SystemAlert {
public:
    OfflineAlert() : SystemAlert("OfflineAlert") {}

    Button* okButton() const { return _okButton.get(); }

protected:
    void createChildren() override;

private:
    std::shared_ptr<Button> _okButton;
};

}  // namespace dromly
