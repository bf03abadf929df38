#pragma once

#include "platform/native/SandboxService.h"
#include "platform/native/StoreRating.h"

namespace platform {

// Shows the rating prompt through the log; a scripted failure of "review"
// stands for the store declining to prompt (it limits how often it does).
class SandboxStoreRating : public StoreRating, public SandboxService {
public:
    SandboxStoreRating() : SandboxService("rating") {}

    void setSupported(bool supported) { _supported = supported; }
    int promptsShown() const { return _prompts; }

    bool supported() const override { return _supported; }
    void setApplicationId(const std::string& id) override { _applicationId = id; }
    const std::string& applicationId() const override { return _applicationId; }
    bool requestReview() override;

private:
    bool _supported = true;
    int _prompts = 0;
    std::string _applicationId;
};

}  // namespace platform
