/*
 * Searches, combines, shuffles and measures lists held as dynamic values. Where a function needs
 * an array and gets something else, it answers with a neutral result such as -1, false, null, NaN
 * or an empty list. Membership tests run through one loop that takes the equality as a parameter,
 * so strict and loose matching differ only in the function handed in. Largest and smallest share
 * one scan, and field names are turned into filters before that scan or the average runs. Random
 * picks and shuffles get their index from the same helper, so they advance the same kind of
 * stream.
 */
#include "core/utils/ArrayUtil.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/utils/MathUtil.h"
#include "core/utils/RandomSource.h"
#include "core/utils/ValueConvert.h"

namespace dromly {

namespace {

// The equality is a plain function pointer, called with the list's element first and the sought
// value second. A list that is not an array contains nothing, so callers need no check of their
// own.
bool containsWith(const platform::Value& list, const platform::Value& value,
                  bool (*equal)(const platform::Value&, const platform::Value&)) {
    if (!list.is_array())
        return false;
    for (const platform::Value& element : list) {
        if (equal(element, value))
            return true;
    }
    return false;
}

}  // namespace

bool ArrayUtil::strictlyEqual(const platform::Value& a, const platform::Value& b) {
    // Numbers are compared as doubles, so an integer 5 equals 5.0 however each is stored. This
    // applies only at the top level: numbers nested in arrays or objects are left to the value
    // type's own comparison.
    if (a.is_number() && b.is_number())
        return ValueConvert::toNumber(a) == ValueConvert::toNumber(b);
    return a == b;
}

bool ArrayUtil::looselyEqual(const platform::Value& a, const platform::Value& b) {
    if (strictlyEqual(a, b))
        return true;
    // Only a number paired with a string is converted. Two strings are still compared as text, so
    // "5" and "5.0" stay different although each may match the number 5.
    if (a.is_number() && b.is_string())
        return ValueConvert::toNumber(a) == ValueConvert::toNumber(b);
    if (a.is_string() && b.is_number())
        return ValueConvert::toNumber(a) == ValueConvert::toNumber(b);
    return false;
}

int ArrayUtil::getFirstNullIndexInArray(const platform::Value& list) {
    if (!list.is_array())
        return -1;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].is_null())
            return static_cast<int>(i);
    }
    return -1;
}

platform::Value ArrayUtil::shuffle(const platform::Value& list) {
    platform::Value copy = list;
    // Works on the copy, so the caller's list keeps its order. Input that is not an array comes
    // back as an unchanged copy.
    shuffleSource(copy);
    return copy;
}

void ArrayUtil::shuffleSource(platform::Value& list) {
    // Each element costs one draw from the rules stream, even when it is swapped with itself: a
    // list of 4 advances the stream by 4 draws. Changing that count would shift every later result
    // drawn from the stream.
    if (list.is_array())
        shuffleInPlace(list);
}

std::size_t ArrayUtil::randomIndex(std::size_t length, RandomSource::Stream stream) {
    // Scales the draw by the length and cuts the fraction: a draw of 0.7 over 5 elements gives
    // floor(3.5) = 3. A length of 0 still yields 0, which is no valid index, so callers must rule
    // out an empty list first.
    return static_cast<std::size_t>(std::floor(RandomSource::random(stream) * static_cast<double>(length)));
}

platform::Value ArrayUtil::getRandomElement(platform::Value& list, bool remove) {
    // Returns before drawing, so an empty list does not advance the random stream.
    if (!list.is_array() || list.empty())
        return nullptr;
    size_t index = randomIndex(list.size());
    // Copied before the erase, which destroys the element in the list and moves the later ones
    // down.
    platform::Value element = list[index];
    if (remove)
        list.erase(index);
    return element;
}

platform::Value ArrayUtil::intersect(const platform::Value& a, const platform::Value& b) {
    platform::Value result = platform::Value::array();
    if (!a.is_array())
        return result;
    // Order and repeats come from the first list: [1, 1, 2] with [1] gives [1, 1]. If the second
    // is not an array, nothing matches and the result is empty.
    for (const platform::Value& element : a) {
        if (arrayContainsValue(b, element))
            result.push_back(element);
    }
    return result;
}

platform::Value ArrayUtil::union_(const platform::Value& a, const platform::Value& b) {
    platform::Value result = platform::Value::array();
    for (const platform::Value* list : {&a, &b}) {
        if (!list->is_array())
            continue;
        for (const platform::Value& element : *list) {
            // Checks against the result so far, so repeats within one list are dropped too, and
            // the form met first is kept: [5, "5"] with ["5", 6] gives [5, 6].
            if (!containsWith(result, element, looselyEqual))
                result.push_back(element);
        }
    }
    return result;
}

platform::Value ArrayUtil::toArray(const platform::Value& collection) {
    platform::Value result = platform::Value::array();
    // Accepts objects as well as arrays; iterating an object yields its values, so the keys are
    // lost. A plain number, string or null gives an empty list.
    if (!collection.is_structured())
        return result;
    for (const platform::Value& element : collection)
        result.push_back(element);
    return result;
}

platform::Value ArrayUtil::copyArray(const platform::Value& list) {
    if (list.is_null())
        return nullptr;
    return list;
}

platform::Value ArrayUtil::createUniqueCopy(const platform::Value& list) {
    platform::Value result = platform::Value::array();
    if (!list.is_array())
        return result;
    for (const platform::Value& element : list) {
        // Strict matching keeps 5 and "5" as two entries, unlike the union. Each element is
        // compared with those already kept, so the cost grows with the square of the list's
        // length.
        if (!arrayContainsValue(result, element))
            result.push_back(element);
    }
    return result;
}

bool ArrayUtil::arraysAreEqual(const platform::Value& a, const platform::Value& b) {
    // Two values that are not arrays count as unequal, even two nulls. Order matters as well: [1,
    // 2] and [2, 1] differ.
    if (!a.is_array() || !b.is_array() || a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!strictlyEqual(a[i], b[i]))
            return false;
    }
    return true;
}

bool ArrayUtil::arrayContainsValue(const platform::Value& list, const platform::Value& value) {
    return containsWith(list, value, strictlyEqual);
}

void ArrayUtil::removeValueFromArray(platform::Value& list, const platform::Value& value) {
    if (!list.is_array())
        return;
    platform::Value kept = platform::Value::array();
    // Moves the survivors into a new array in their old order, which avoids shifting the tail once
    // per match. Every match goes, not just the first.
    for (platform::Value& element : list) {
        if (!looselyEqual(element, value))
            kept.push_back(std::move(element));
    }
    list = std::move(kept);
}

platform::Value ArrayUtil::countArrayValues(const platform::Value& list) {
    platform::Value counts = platform::Value::object();
    if (!list.is_array())
        return counts;
    for (const platform::Value& element : list) {
        std::string key = ValueConvert::textForm(element);
        // A key not seen yet starts from 0. Elements sharing a text form share a counter, so [5,
        // "5", 7] gives 2 for "5" and 1 for "7".
        counts[key] = counts.value(key, 0) + 1;
    }
    return counts;
}

ArrayUtil::Filter ArrayUtil::fieldFilter(const std::string& field) {
    // The name is captured by copy, so the filter stays valid after the caller's string is gone. A
    // null answer makes the extremes skip the element.
    return [field](const platform::Value& element) -> platform::Value {
        if (element.is_object() && element.contains(field))
            return element[field];
        return nullptr;
    };
}

platform::Value ArrayUtil::extreme(const platform::Value& list, const Filter& filter, bool largest) {
    if (!list.is_array())
        return nullptr;
    double best = largest ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    const platform::Value* chosen = nullptr;
    for (const platform::Value& element : list) {
        platform::Value value = filter ? filter(element) : element;
        if (!value.is_number())
            continue;
        double number = ValueConvert::toNumber(value);
        // The comparison is strict, so a later equal value does not replace the earlier one. What
        // is remembered is the element, not the filtered number: by "score", [{score: 3}, {score:
        // 8}] yields the whole second object as the largest.
        if (largest ? number > best : number < best) {
            best = number;
            chosen = &element;
        }
    }
    return chosen ? *chosen : platform::Value();
}

platform::Value ArrayUtil::getMaxElement(const platform::Value& list, const Filter& filter) {
    return extreme(list, filter, true);
}

platform::Value ArrayUtil::getMaxElement(const platform::Value& list, const std::string& field) {
    return extreme(list, fieldFilter(field), true);
}

platform::Value ArrayUtil::getMinElement(const platform::Value& list, const Filter& filter) {
    return extreme(list, filter, false);
}

platform::Value ArrayUtil::getMinElement(const platform::Value& list, const std::string& field) {
    return extreme(list, fieldFilter(field), false);
}

double ArrayUtil::getAvgValue(const platform::Value& list, const Filter& filter, bool round) {
    if (!list.is_array() || list.empty())
        return std::numeric_limits<double>::quiet_NaN();
    double sum = 0;
    for (const platform::Value& element : list) {
        // Without a filter this is null, which leads to the element's own number below. The same
        // fallback applies when a filter gives no number for an element that is itself one.
        platform::Value value = filter ? filter(element) : platform::Value();
        if (value.is_number()) {
            sum += ValueConvert::toNumber(value);
        } else if (element.is_number()) {
            sum += ValueConvert::toNumber(element);
        }
    }
    // Divides by the full length, not by the count of numbers: [2, "x", 4] averages 6 / 3 = 2.
    double average = sum / static_cast<double>(list.size());
    return round ? MathUtil::roundHalfUp(average) : average;
}

double ArrayUtil::getAvgValue(const platform::Value& list, const std::string& field, bool round) {
    return getAvgValue(list, fieldFilter(field), round);
}

}  // namespace dromly
