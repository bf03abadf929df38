/*
 * Keeps waiting calls in a map ordered by due tick and then by sequence number, so the front entry
 * is the next to run. Emptied map nodes go to a bounded spare list, and add() refills one of those
 * before it allocates.
 */
#include "platform/clock/ScheduleQueue.h"

namespace platform {

ScheduleQueue::Key ScheduleQueue::add(std::int64_t dueTick, std::function<void()> call, LifetimeRef owner) {
    Key key{dueTick, _sequence++};
    if (_spareNodes.empty()) {
        _entries.emplace(key, Entry{std::move(call), std::move(owner)});
        return key;
    }
    Entries::node_type node = std::move(_spareNodes.back());
    _spareNodes.pop_back();
    // A node outside the map has a writable key, so it must be set before the node goes back in.
    node.key() = key;
    node.mapped() = Entry{std::move(call), std::move(owner)};
    _entries.insert(std::move(node));
    return key;
}

void ScheduleQueue::cancel(const Key& key) {
    if (Entries::node_type node = _entries.extract(key)) {
        // What the call holds goes now, as it did when the entry was erased.
        node.mapped() = Entry{};
        keepSpare(std::move(node));
    }
}

void ScheduleQueue::keepSpare(Entries::node_type node) {
    if (_spareNodes.size() < MAX_SPARE_NODES)
        _spareNodes.push_back(std::move(node));
}

std::optional<std::int64_t> ScheduleQueue::nextDue() const {
    if (_entries.empty())
        return std::nullopt;
    return _entries.begin()->first.first;
}

std::optional<ScheduleQueue::Entry> ScheduleQueue::popDue(std::int64_t tick) {
    if (_entries.empty() || _entries.begin()->first.first > tick)
        return std::nullopt;
    Entries::node_type node = _entries.extract(_entries.begin());
    Entry due = std::move(node.mapped());
    // A moved-from std::function may still hold something, so the entry is overwritten before the
    // node is parked.
    node.mapped() = Entry{};
    keepSpare(std::move(node));
    return due;
}

}  // namespace platform
