/*
 * Hands elapsed seconds to the top-level animations and indexes tweens by target address. _running
 * shares ownership of its animations, while _byTarget holds weak references and keeps no tween
 * alive. Removal from _running is left to compact, which waits until no frame is under way, so
 * callbacks cannot shift the list beneath the loop.
 */
#include "platform/tween/TweenRoot.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/Animation.h"
#include "platform/tween/Tween.h"

namespace platform {

namespace {
constexpr std::size_t SWEEP_EVERY = 1024;
}

void TweenRoot::adopt(std::shared_ptr<Animation> animation) {
    // A second entry in _running would advance the animation twice per frame.
    if (!animation || animation->_attached)
        return;
    animation->_attached = true;
    _running.push_back(std::move(animation));
}

void TweenRoot::enlist(const std::shared_ptr<Tween>& tween) {
    // Null would become one key shared by unrelated tweens.
    if (!tween->target())
        return;
    _byTarget[tween->target()].push_back(tween);
    // Runs on enlistment 1024, 2048 and so on, clearing entries of targets that nobody looks up
    // again.
    if (++_enlisted % SWEEP_EVERY == 0)
        sweepTargets();
}

void TweenRoot::advanceTime(double seconds) {
    // The negated comparison also turns away NaN.
    if (!(seconds >= 0) || !std::isfinite(seconds))
        return;
    ++_advancing;
    // The destructor lowers the count even when a callback throws. A nested call goes from 1 to 2
    // and back without compacting; only the outermost one reaches 0.
    struct Done {
        TweenRoot& root;
        ~Done() {
            if (--root._advancing == 0)
                root.compact();
        }
    } done{*this};
    // Animations started during this frame begin moving on the next.
    const std::size_t count = _running.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A callback may adopt animations and reallocate _running, so the loop uses an index and
        // holds its own pointer.
        std::shared_ptr<Animation> animation = _running[i];
        if (!animation->_nested)
            animation->advance(seconds);
    }
}

void TweenRoot::compact() {
    if (_advancing > 0)
        return;
    std::erase_if(_running, [](const std::shared_ptr<Animation>& animation) {
        const bool drop = animation->_nested || !animation->needsTime();
        // Clearing the flag lets adopt accept the animation again later.
        if (drop)
            animation->_attached = false;
        return drop;
    });
}

std::vector<std::shared_ptr<Tween>> TweenRoot::tweensOf(const void* target) {
    std::vector<std::shared_ptr<Tween>> found;
    auto it = _byTarget.find(target);
    if (it == _byTarget.end())
        return found;
    auto& list = it->second;
    std::erase_if(list, [](const std::weak_ptr<Tween>& entry) {
        auto tween = entry.lock();
        return !tween || tween->killed();
    });
    for (const auto& entry : list)
        found.push_back(entry.lock());
    // list refers into the map entry, so it must not be used after this erase.
    if (list.empty())
        _byTarget.erase(it);
    return found;
}

void TweenRoot::killTweensOf(const void* target) {
    for (auto& tween : tweensOf(target))
        tween->kill();
    compact();
}

bool TweenRoot::isTweening(const void* target) {
    const auto tweens = tweensOf(target);
    return std::any_of(tweens.begin(), tweens.end(), [](const auto& tween) { return tween->isActive(); });
}

void TweenRoot::overwrite(const Tween& newer) {
    for (auto& older : tweensOf(newer.target())) {
        if (older.get() == &newer || !older->isActive())
            continue;
        // Both tests are needed: a delayed call has no properties from the start, yet gives none
        // up and must survive.
        if (older->yieldTo(newer) && older->numProperties() == 0)
            older->kill();
    }
}

void TweenRoot::killAll() {
    for (auto& animation : _running)
        animation->kill();
    // Reaches tweens that are not in _running, such as steps inside timelines.
    for (auto& [target, list] : _byTarget) {
        for (auto& entry : list) {
            if (auto tween = entry.lock())
                tween->kill();
        }
    }
    _byTarget.clear();
    compact();
}

std::size_t TweenRoot::numRunning() const {
    // Counted rather than taken from the size, since finished animations stay listed until the
    // next compact.
    return static_cast<std::size_t>(
        std::count_if(_running.begin(), _running.end(),
                      [](const auto& animation) { return !animation->_nested && animation->needsTime(); }));
}

void TweenRoot::sweepTargets() {
    for (auto it = _byTarget.begin(); it != _byTarget.end();) {
        std::erase_if(it->second, [](const std::weak_ptr<Tween>& entry) { return entry.expired(); });
        it = it->second.empty() ? _byTarget.erase(it) : std::next(it);
    }
}

}  // namespace platform
