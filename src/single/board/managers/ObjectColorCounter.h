#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace dromly {

// The charge a penguin gathers toward its bomb: one per cube of its colour
// (or the difficulty system's charge), full at its size.
class ObjectColorCounter {
public:
    ObjectColorCounter(double maxCounter, int32_t createObjectType, std::string colorName)
        : _maxCounter(maxCounter), _colorName(std::move(colorName)), _createObjectType(createObjectType) {
        refresh();
    }

    double counter() const { return _counter; }
    void setCounter(double counter) {
        _counter = counter;
        refresh();
    }
    // The counter at the start of the pass; not a number until first written.
    double prevCounter() const { return _prevCounter; }
    void setPrevCounter(double counter) { _prevCounter = counter; }
    double maxCounter() const { return _maxCounter; }
    void setMaxCounter(double maxCounter) {
        _maxCounter = maxCounter;
        refresh();
    }
    // What is still missing; below 0 when the counter is over-full.
    double remaining() const { return _remaining; }
    const std::string& colorName() const { return _colorName; }
    // The bomb the full counter makes.
    int32_t createObjectType() const { return _createObjectType; }

private:
    void refresh() { _remaining = _maxCounter - _counter; }

    double _counter = 0;
    double _prevCounter = std::numeric_limits<double>::quiet_NaN();
    double _maxCounter;
    double _remaining = 0;
    std::string _colorName = "NONE";
    int32_t _createObjectType;
};

}  // namespace dromly
