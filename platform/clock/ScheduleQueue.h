#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/signal/Lifetime.h"

namespace platform {

// Calls waiting for a moment on a clock, in the order they fall due; calls
// due at the same moment keep the order they were scheduled in.
class ScheduleQueue {
public:
    // (due tick, sequence number): unique, and ordered as the calls must run.
    using Key = std::pair<std::int64_t, std::uint64_t>;

    struct Entry {
        std::function<void()> call;
        LifetimeRef owner;
    };

    Key add(std::int64_t dueTick, std::function<void()> call, LifetimeRef owner);
    void cancel(const Key& key);
    bool contains(const Key& key) const { return _entries.contains(key); }
    std::size_t size() const { return _entries.size(); }

    // The tick of the earliest waiting call, if any.
    std::optional<std::int64_t> nextDue() const;
    // Takes the earliest call due at or before the tick out of the queue.
    std::optional<Entry> popDue(std::int64_t tick);

private:
    using Entries = std::map<Key, Entry>;
    // Nodes of calls that ran or were cancelled, kept for the next calls: a
    // timer that schedules its next tick as it fires allocates nothing.
    static constexpr std::size_t MAX_SPARE_NODES = 64;

    void keepSpare(Entries::node_type node);

    Entries _entries;
    std::vector<Entries::node_type> _spareNodes;
    std::uint64_t _sequence = 0;
};

}  // namespace platform
