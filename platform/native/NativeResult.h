#pragma once

#include <string>

namespace platform {

// How a native request ended: done, turned down by the player, or failed.
struct NativeResult {
    enum class Status { Success, Cancelled, Failed };
    Status status = Status::Success;
    std::string errorCode;
    std::string message;

    bool ok() const { return status == Status::Success; }
    static NativeResult success() { return {}; }
    static NativeResult cancelled() { return {Status::Cancelled, {}, {}}; }
    static NativeResult failed(std::string code, std::string message) {
        return {Status::Failed, std::move(code), std::move(message)};
    }
};

}  // namespace platform
