#include "platform/clock/ScheduleQueue.h"

namespace platform {

ScheduleQueue::Key ScheduleQueue::add(std::int64_t dueTick, std::function<void()> call, LifetimeRef owner) {
    Key key{dueTick, _sequence++};
    _entries.emplace(key, Entry{std::move(call), std::move(owner)});
    return key;
}

std::optional<std::int64_t> ScheduleQueue::nextDue() const {
    if (_entries.empty())
        return std::nullopt;
    return _entries.begin()->first.first;
}

std::optional<ScheduleQueue::Entry> ScheduleQueue::popDue(std::int64_t tick) {
    if (_entries.empty() || _entries.begin()->first.first > tick)
        return std::nullopt;
    auto node = _entries.extract(_entries.begin());
    return std::move(node.mapped());
}

}  // namespace platform
