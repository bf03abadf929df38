#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/utils/RandomSource.h"
#include "platform/value/Value.h"

namespace dromly {

// Functions over lists of dynamic values. Elements are equal when they hold
// the same value; `union_` and `removeValueFromArray` also take a number and
// its text form as equal ("5" and 5). The random ones draw from the one
// injectable random source: from its rules stream unless a caller that only
// orders pictures names the pictures stream.
class ArrayUtil {
public:
    // Picks the value compared by the extremes and the average: the element
    // itself, one of its fields, or what a function makes of it.
    using Filter = std::function<platform::Value(const platform::Value&)>;

    static int getFirstNullIndexInArray(const platform::Value& list);
    static platform::Value shuffle(const platform::Value& list);
    static void shuffleSource(platform::Value& list);
    // The same shuffle over a list of the game's own (objects, type ids).
    template <class T>
    static void shuffleSource(std::vector<T>& list,
                              RandomSource::Stream stream = RandomSource::Stream::Rules) {
        shuffleInPlace(list, stream);
    }
    // An index drawn uniformly below the length.
    static std::size_t randomIndex(std::size_t length,
                                   RandomSource::Stream stream = RandomSource::Stream::Rules);
    // None for a missing or empty list.
    static platform::Value getRandomElement(platform::Value& list, bool remove = false);
    static platform::Value intersect(const platform::Value& a, const platform::Value& b);
    // `union` is a keyword of the language.
    static platform::Value union_(const platform::Value& a, const platform::Value& b);
    static platform::Value toArray(const platform::Value& collection);
    static platform::Value copyArray(const platform::Value& list);
    static platform::Value createUniqueCopy(const platform::Value& list);
    static bool arraysAreEqual(const platform::Value& a, const platform::Value& b);
    static bool arrayContainsValue(const platform::Value& list, const platform::Value& value);
    static void removeValueFromArray(platform::Value& list, const platform::Value& value);
    // Map from each element's text form to its number of occurrences.
    static platform::Value countArrayValues(const platform::Value& list);

    // Of equal values the first wins; none when no element has a numeric value.
    static platform::Value getMaxElement(const platform::Value& list) { return extreme(list, nullptr, true); }
    static platform::Value getMaxElement(const platform::Value& list, const Filter& filter);
    static platform::Value getMaxElement(const platform::Value& list, const std::string& field);
    static platform::Value getMinElement(const platform::Value& list) {
        return extreme(list, nullptr, false);
    }
    static platform::Value getMinElement(const platform::Value& list, const Filter& filter);
    static platform::Value getMinElement(const platform::Value& list, const std::string& field);
    // Elements without a numeric value add nothing but count in the length;
    // NaN for an empty list.
    static double getAvgValue(const platform::Value& list, bool round = false) {
        return getAvgValue(list, Filter(), round);
    }
    static double getAvgValue(const platform::Value& list, const Filter& filter, bool round = false);
    static double getAvgValue(const platform::Value& list, const std::string& field, bool round = false);
    // Keeps a field name written as a literal from turning into the round flag.
    static double getAvgValue(const platform::Value& list, const char* field, bool round = false) {
        return getAvgValue(list, std::string(field), round);
    }

    static bool strictlyEqual(const platform::Value& a, const platform::Value& b);
    static bool looselyEqual(const platform::Value& a, const platform::Value& b);

private:
    // Every position from the first to the last swapped with a uniformly
    // drawn position of the whole list.
    template <class List>
    static void shuffleInPlace(List& list, RandomSource::Stream stream = RandomSource::Stream::Rules) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::size_t j = randomIndex(list.size(), stream);
            if (j != i)
                std::swap(list[i], list[j]);
        }
    }
    static Filter fieldFilter(const std::string& field);
    static platform::Value extreme(const platform::Value& list, const Filter& filter, bool largest);
};

}  // namespace dromly
