#pragma once

#include <string>
#include <utility>

namespace dromly {

// A count of holders of one of the board's gates (the board lock, the physics
// pause): held while above 0. A release without its hold, such as a delayed
// release that outlived its level, is logged and leaves the count at rest,
// where a later hold still holds.
class HoldCounter {
public:
    explicit HoldCounter(std::string name) : _name(std::move(name)) {}

    void hold() { ++_count; }
    void release();
    // Holding (true) adds one, letting go (false) takes one away.
    void set(bool held) { held ? hold() : release(); }
    void reset() { _count = 0; }
    bool held() const { return _count > 0; }
    int count() const { return _count; }

private:
    std::string _name;
    int _count = 0;
};

}  // namespace dromly
