#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// One numeric property a tween drives: how to read and write it, the value it
// goes to (or, for a "from" tween, comes from), and optionally values it
// passes through on a smooth curve on the way. The name identifies the
// property within its target: a newer tween takes over the properties of the
// same names on the same target.
//
// Whole-number properties receive the value cut toward zero.
struct TweenProperty {
    std::string name;
    std::function<double()> get;
    std::function<void(double)> set;
    double value = 0;
    std::vector<double> via;

    // Passes through these values, in order, before reaching its end.
    TweenProperty& through(std::vector<double> points) {
        via = std::move(points);
        return *this;
    }

    // A getter/setter pair of an object: property(sprite, "x", &Sprite::x, &Sprite::setX, 100).
    template <class T, class Getter, class Setter>
    static TweenProperty of(T& target, std::string name, Getter getter, Setter setter, double value) {
        using Value = std::remove_cvref_t<std::invoke_result_t<Getter, T&>>;
        return {std::move(name),
                [&target, getter] { return static_cast<double>(std::invoke(getter, target)); },
                [&target, setter](double v) { std::invoke(setter, target, convert<Value>(v)); },
                value,
                {}};
    }

    // A numeric field of a plain record: of(record, &Record::score, 100).
    template <class Record, class Field>
    requires std::is_arithmetic_v<Field>
    static TweenProperty of(Record& record, Field Record::*member, double value) {
        Field& field = record.*member;
        const auto offset = reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&record);
        return {"@" + std::to_string(offset),
                [&field] { return static_cast<double>(field); },
                [&field](double v) { field = convert<Field>(v); },
                value,
                {}};
    }

    // A standalone number; its own address is its target.
    template <class Number>
    requires std::is_arithmetic_v<Number>
    static TweenProperty of(Number& number, double value) {
        return {"",
                [&number] { return static_cast<double>(number); },
                [&number](double v) { number = convert<Number>(v); },
                value,
                {}};
    }

    // A number held by the tween and whoever else shares it, known by name:
    // with no easing, a number taken from 0 to 1 is the tween's progress.
    static TweenProperty shared(std::string name, const std::shared_ptr<double>& number, double value) {
        return {
            std::move(name), [number] { return *number; }, [number](double v) { *number = v; }, value, {}};
    }

    template <class Number>
    static Number convert(double v) {
        if constexpr (std::is_integral_v<Number>) {
            return static_cast<Number>(std::trunc(v));
        } else {
            return static_cast<Number>(v);
        }
    }
};

}  // namespace platform
