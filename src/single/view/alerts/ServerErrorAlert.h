#pragma once

#include <string>

#include "single/view/alerts/SystemAlert.h"

namespace dromly {

// Every server or connection failure, the offline guard of the server
// actions, and the orderly stop: a title, the message of the input's `error`
// key filled with its `errorParams`, and an OK button. The opener's callback
// runs once the close has started; a fatal error on the phone then quits the
// application. In the browser a fatal error has no button: the game stops
// there.
class ServerErrorAlert : public SystemAlert {
public:
    static inline const std::string SIMPLE_ERROR = "simpleError";
    static inline const std::string FATAL_ERROR = "fatalError";
    static inline const std::string OFFLINE_ERROR = "alert_serverError_offline";

    // Asks for the alert of a failure the player may go on after: its
    // message is the language text of `error`.
    static void openSimpleError(const std::string& error);
    // What every action that needs the server tells a player who is offline.
    static void openOffline() { openSimpleError(OFFLINE_ERROR); }

    ServerErrorAlert() : SystemAlert("ServerErrorAlert") {}

    void close(CloseCallback onClose = nullptr) override;

    bool isFatal() const;
    Button* okButton() const { return _okButton.get(); }

protected:
    void createChildren() override;

private:
    std::string message() const;

    std::shared_ptr<Button> _okButton;
    bool _closing = false;
};

}  // namespace dromly
