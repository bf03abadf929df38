#pragma once

#include <memory>

#include "platform/clock/ScheduleQueue.h"

namespace platform {

// A handle on a call waiting on a clock. Cancelling is safe at any time,
// also after the call ran or after the clock is gone.
class ScheduledCall {
public:
    ScheduledCall() = default;
    ScheduledCall(std::weak_ptr<ScheduleQueue> queue, ScheduleQueue::Key key)
        : _queue(std::move(queue)), _key(key) {}

    // Still waiting: neither run nor cancelled.
    bool pending() const;
    void cancel();

private:
    std::weak_ptr<ScheduleQueue> _queue;
    ScheduleQueue::Key _key{};
};

}  // namespace platform
