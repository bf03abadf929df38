/*
 * Walks the consent steps in their order: initialise, update the information, load the form, show
 * it. Each request takes its scripted step when called and answers after the delay, and each stage
 * sets a flag that the next one checks. The checks run when the delay ends, so an earlier request
 * only has to have finished by then.
 */
#include "platform/native/SandboxAdvertConsent.h"

namespace platform {

void SandboxAdvertConsent::initialise(Done onInitialised) {
    Step step = nextStep("initialise");
    later(step.delayMs, [this, step, onInitialised] {
        // There is no failure callback here: on a failed step onInitialised is simply not called.
        if (step.kind != Step::Kind::Answer) {
            answered("initialise", "failed: " + step.message);
            return;
        }
        answered("initialise", "initialised");
        _initialised = true;
        if (onInitialised)
            onInitialised();
    });
}

void SandboxAdvertConsent::requestInfoUpdate(Done onSuccess, Failed onFailure) {
    Step step = nextStep("update");
    later(step.delayMs, [this, step, onSuccess, onFailure] {
        if (!_initialised || step.kind != Step::Kind::Answer) {
            answered("update", "failed: " + (_initialised ? step.message : std::string("not initialised")));
            if (onFailure) {
                onFailure(step.code.empty() ? "1" : step.code,
                          _initialised ? step.message : "not initialised");
            }
            return;
        }
        _updated = true;
        // Only an unknown status is filled in, so consent already obtained survives a further
        // update.
        if (_status == STATUS_UNKNOWN)
            _status = _required ? STATUS_REQUIRED : STATUS_NOT_REQUIRED;
        answered("update", _required ? "consent required" : "consent not required");
        if (onSuccess)
            onSuccess();
    });
}

void SandboxAdvertConsent::loadForm(Done onLoaded, Failed onFailure) {
    Step step = nextStep("loadForm");
    later(step.delayMs, [this, step, onLoaded, onFailure] {
        if (!formAvailable() || step.kind != Step::Kind::Answer) {
            answered("loadForm", "failed: " + (formAvailable() ? step.message : std::string("no form")));
            if (onFailure)
                onFailure(step.code.empty() ? "2" : step.code, formAvailable() ? step.message : "no form");
            return;
        }
        _formLoaded = true;
        answered("loadForm", "loaded");
        if (onLoaded)
            onLoaded();
    });
}

void SandboxAdvertConsent::showForm(Done onDismissed) {
    Step step = nextStep("form");
    later(step.delayMs, [this, step, onDismissed] {
        if (_formLoaded) {
            ++_formsShown;
            _formLoaded = false;  // a form shows once; load another for the next time
            // Obtained means the question was answered, not that the answer was yes: where consent
            // is required, a refusal leaves canRequestAds() true and consentGiven() false.
            _status = STATUS_OBTAINED;
            _personalised = step.kind == Step::Kind::Answer;
            answered("form", _personalised ? "consent given" : "personalised adverts declined");
        } else {
            answered("form", "dismissed: no form loaded");
        }
        // Runs with or without a form, so a caller waiting for the dismissal can go on.
        if (onDismissed)
            onDismissed();
    });
}

}  // namespace platform
