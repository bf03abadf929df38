/*
 * Stores listeners by event type and calls them synchronously, first on the target and then, for
 * bubbling events, on each bubble parent. dispatchEvent fixes the path before any listener runs,
 * and invokeListeners works through a snapshot for each object on it. Snapshots share their
 * entries with the stored lists, so a removal made during delivery takes effect at once.
 * Exceptions from listeners end in reportError and do not stop the delivery.
 */
#include "platform/display/EventDispatcher.h"

#include <algorithm>
#include <exception>
#include <iostream>

#include "platform/display/SpareList.h"

namespace platform {

void EventDispatcher::addEventListener(const std::string& type, const EventListener& listener) {
    EntryList& list = _listeners[type];
    for (const auto& entry : list) {
        if (entry->listener.sameAs(listener))
            return;
    }
    list.push_back(std::make_shared<Entry>(Entry{listener}));
}

void EventDispatcher::removeEventListener(const std::string& type, const EventListener& listener) {
    auto found = _listeners.find(type);
    if (found == _listeners.end())
        return;
    EntryList& list = found->second;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const std::shared_ptr<Entry>& e) { return e->listener.sameAs(listener); });
    if (it == list.end())
        return;
    (*it)->removed = true;
    // Erasing alone would not reach a snapshot in use; the flag set on the shared entry does.
    list.erase(it);
    if (list.empty())
        _listeners.erase(found);
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    // Marks the entries before their list goes, so that a dispatch under way skips them too.
    auto drop = [](EntryList& list) {
        for (auto& entry : list)
            entry->removed = true;
    };
    if (type.empty()) {
        for (auto& [name, list] : _listeners)
            drop(list);
        _listeners.clear();
        return;
    }
    auto found = _listeners.find(type);
    if (found == _listeners.end())
        return;
    drop(found->second);
    _listeners.erase(found);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto found = _listeners.find(type);
    if (found == _listeners.end())
        return false;
    // Lapsed listeners can stay in the list until the next delivery of their type, so the list's
    // existence proves nothing.
    return std::any_of(found->second.begin(), found->second.end(),
                       [](const std::shared_ptr<Entry>& e) { return !e->listener.lapsed(); });
}

void EventDispatcher::dispatchEvent(Event& event) {
    // Hold every object on the path, so a listener that drops the last
    // reference to one of them cannot pull it away mid-delivery.
    SpareList<std::shared_ptr<EventDispatcher>> keep;
    SpareList<EventDispatcher*> path;
    path->push_back(this);
    if (event.bubbles()) {
        for (EventDispatcher* p = bubbleParent(); p; p = p->bubbleParent())
            path->push_back(p);
    }
    for (EventDispatcher* d : *path) {
        // An object without a shared_ptr owner cannot be held here; it stays on the path, and its
        // owner must keep it alive.
        if (auto held = d->weak_from_this().lock())
            keep->push_back(std::move(held));
    }
    EventDispatcher* previousTarget = event._target;
    event._target = this;
    // Resetting the flags lets the same event be sent again, as broadcastEvent does for each
    // object.
    event._stopsPropagation = false;
    event._stopsImmediatePropagation = false;
    for (EventDispatcher* d : *path) {
        d->invokeListeners(event);
        if (event._stopsPropagation)
            break;
    }
    event._currentTarget = nullptr;
    // An event sent on from inside a listener gets its outer target back, so the remaining outer
    // listeners see the right one.
    if (previousTarget)
        event._target = previousTarget;
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, Value data) {
    // Without bubbling only this object's listeners matter, so the event need not be built. A
    // bubbling one must go on, as a parent may be listening.
    if (!bubbles && !hasEventListener(type))
        return;
    Event event(type, bubbles, std::move(data));
    dispatchEvent(event);
}

void EventDispatcher::invokeListeners(Event& event) {
    auto found = _listeners.find(event.type());
    if (found == _listeners.end())
        return;
    // The listeners are copied, as a listener may add or remove some.
    SpareList<std::shared_ptr<Entry>> snapshot;
    snapshot->assign(found->second.begin(), found->second.end());
    for (const auto& entry : *snapshot) {
        // Tested just before each call, because an earlier listener may have removed this one or
        // disposed its owner.
        if (entry->removed || entry->listener.lapsed())
            continue;
        event._currentTarget = this;
        try {
            entry->listener(event);
        } catch (const std::exception& e) {
            reportError(e.what());
        } catch (...) {
            reportError("unknown error in an event listener");
        }
        // Plain stopPropagation is left to dispatchEvent, which checks it once this object's
        // listeners have run.
        if (event._stopsImmediatePropagation)
            break;
    }
    // Listeners whose owners are gone are dropped for good.
    if (auto again = _listeners.find(event.type()); again != _listeners.end()) {
        // The list was looked up afresh, as a listener may have erased the map entry that the
        // first iterator pointed to.
        std::erase_if(again->second, [](const std::shared_ptr<Entry>& e) { return e->listener.lapsed(); });
        if (again->second.empty())
            _listeners.erase(again);
    }
}

void EventDispatcher::setUncaughtErrorHandler(ErrorHandler handler) {
    _errorHandler = std::move(handler);
}

void EventDispatcher::reportError(const std::string& what) {
    if (_errorHandler) {
        _errorHandler(what);
    } else {
        std::cerr << "Uncaught error in event listener: " << what << "\n";
    }
}

}  // namespace platform
