#pragma once

#include <string>

#include "platform/value/Value.h"

namespace platform {

class DesktopNativeServices;

// A run's script of the desktop sandboxes, one JSON object with a key per
// service ("billing", "ads", "consent", "social", "appleSignIn", "rating").
// Each holds the service's settings and `steps`: an operation's name mapped
// to the steps its calls take in order, each "answer", "cancel" or
// {"fail": message, "code": text, "delayMs": number} (an object without
// "fail" answers after its delay). Unknown keys are logged and ignored; a
// step or a setting of the wrong shape makes the whole script unusable, so
// that a run never plays a half-read script.
class SandboxScript {
public:
    // False, with the reason (naming the file) in `error`, for a file that
    // is missing, is not JSON, or holds something of the wrong shape.
    static bool applyFile(const std::string& path, DesktopNativeServices& natives, std::string& error);
    // The same for a script already read; `source` names it in the reasons.
    static bool apply(const Value& script, const std::string& source, DesktopNativeServices& natives,
                      std::string& error);
};

}  // namespace platform
