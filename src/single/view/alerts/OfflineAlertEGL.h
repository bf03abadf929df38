#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.h"
#include "single/view/alerts/SystemAlert.h"

namespace dromly {

// The parts the end-game loop's two offline notices share, under their own
// layout prefix: the snowy support, the offline picture, title and message
// (given the notice's input), the sad chicks, a close button and one more
// button.
class OfflineAlertEGL : public SystemAlert {
public:
    static inline const std::string OFFLINE_ICON = "offlineIcon";
    static inline const std::string CLOSE_TEXTURE = "panels/closeButton";
    static inline const std::string OK_TEXTURE = "panels/okButton";

    platform::Image* offlineIcon() const { return _offlineIcon.get(); }
    Button* closeButton() const { return _closeButtonEgl.get(); }
    Button* okButton() const { return _okButton.get(); }

protected:
    OfflineAlertEGL(std::string layoutName, std::string titleKey, std::string messageKey,
                    std::string okLabel);

    void createChildren() override;
    virtual void onClose() { close(); }
    virtual void onOk() { close(); }

private:
    std::string _titleKey;
    std::string _messageKey;
    std::string _okLabel;
    platform::ImagePtr _offlineIcon;
    std::shared_ptr<Button> _closeButtonEgl;
    std::shared_ptr<Button> _okButton;
};

// Shown by the loop's map button when the device is offline.
class OfflineAlertStartEGL : public OfflineAlertEGL {
public:
    OfflineAlertStartEGL()
        : OfflineAlertEGL("OfflineAlertStartEGL", "alert_offline_start_egl_title",
                          "alert_offline_start_egl_body", "button_ok") {}
};

}  // namespace dromly
