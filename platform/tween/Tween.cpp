/*
 * Turns eased progress into property values and passes them to the setters. Each usable property
 * becomes a channel whose points must be filled before renderCycle reads them: by the constructor
 * for a "from" tween, by init for a "to" tween. Through the root, starting and yieldTo settle
 * which tween drives a property that several share.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/tween/Curve.h"
#include "platform/tween/TweenRoot.h"

namespace platform {

Tween::Tween(std::weak_ptr<TweenRoot> root, const void* target, double duration,
             std::vector<TweenProperty> properties, TweenVars vars, Kind kind)
    : Animation(std::move(root), std::move(vars), duration),
      _target(target),
      _kind(kind),
      _ease(_vars.ease ? _vars.ease : Ease(Easing::defaultEase)) {
    for (auto& property : properties) {
        if (!property.get || !property.set)
            continue;
        _channels.push_back(Channel{std::move(property), {}});
    }
    // A "from" tween knows both ends at once: where the target is now is
    // where it returns to.
    if (_kind == Kind::From) {
        for (auto& channel : _channels) {
            // A given value of 0, a via of 50 and a current value of 100 give the points 0, 50,
            // 100.
            channel.points = pointsFrom(channel.property.value, channel.property, channel.property.get());
        }
    }
}

bool Tween::animates(std::string_view name) const {
    return std::any_of(_channels.begin(), _channels.end(),
                       [name](const Channel& channel) { return channel.property.name == name; });
}

std::vector<double> Tween::pointsFrom(double start, const TweenProperty& property, double end) {
    std::vector<double> points;
    points.reserve(property.via.size() + 2);
    points.push_back(start);
    points.insert(points.end(), property.via.begin(), property.via.end());
    points.push_back(end);
    return points;
}

void Tween::showAtOnce() {
    // A zero-length "from" tween takes this branch too, and lands on its end because renderCycle
    // uses progress 1.
    if (duration() <= 0 && delay() <= 0 && !paused()) {
        moveTo(0, Render::Play);
    } else if (_kind == Kind::From) {
        moveTo(0, Render::Silent);
    }
}

void Tween::init() {
    // A "from" tween must not read again here: it may already show its start values, which would
    // then become its end.
    if (_kind != Kind::To)
        return;
    for (auto& channel : _channels) {
        channel.points = pointsFrom(channel.property.get(), channel.property, channel.property.value);
    }
}

void Tween::starting() {
    if (!_vars.overwrite || !_target)
        return;
    if (auto root = _root.lock())
        root->overwrite(*this);
}

void Tween::renderCycle(double time, Render) {
    const double progress = duration() > 0 ? _ease(time / duration()) : 1.0;
    for (auto& channel : _channels) {
        const auto& p = channel.points;
        // Two points are joined by a straight line: 10 to 30 at progress 0.25 gives 15. An ease
        // that goes past 1 overshoots the end in the same way.
        const double value =
            p.size() > 2 ? Curve::through(p, progress) : p.front() + (p.back() - p.front()) * progress;
        channel.property.set(value);
    }
}

bool Tween::yieldTo(const Tween& newer) {
    const auto before = _channels.size();
    std::erase_if(_channels,
                  [&newer](const Channel& channel) { return newer.animates(channel.property.name); });
    // False for a tween that had no channels to begin with, which lets the caller tell a delayed
    // call from a tween stripped bare.
    return _channels.size() != before;
}

}  // namespace platform
