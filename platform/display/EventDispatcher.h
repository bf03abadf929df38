#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Event.h"
#include "platform/display/EventListener.h"

namespace platform {

// Delivers events to listeners synchronously, in registration order, and
// along the chain of bubble parents when the event bubbles. A listener that
// is removed while an event is on its way is not called any more; one added
// meanwhile waits for the next event.
class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
public:
    using ErrorHandler = std::function<void(const std::string& what)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    // Adding a pair that is already registered does nothing.
    void addEventListener(const std::string& type, const EventListener& listener);
    // Removes exactly that (type, listener) pair.
    void removeEventListener(const std::string& type, const EventListener& listener);
    // Removes every listener of one type, or of all types for an empty type.
    void removeEventListeners(const std::string& type = {});
    bool hasEventListener(const std::string& type) const;

    // Member-handler shorthands: the pair (owner, method) identifies the listener.
    template <class Owner, class E>
    void addEventListener(const std::string& type, Owner* owner, void (Owner::*method)(E&)) {
        addEventListener(type, EventListener(owner, method));
    }
    template <class Owner, class E>
    void removeEventListener(const std::string& type, Owner* owner, void (Owner::*method)(E&)) {
        removeEventListener(type, EventListener(owner, method));
    }

    void dispatchEvent(Event& event);
    // Sends a plain event of that type.
    void dispatchEventWith(const std::string& type, bool bubbles = false, Value data = nullptr);

    // A listener that throws must not break the dispatch or the frame loop:
    // what it throws goes here (stderr when nothing is set).
    static void setUncaughtErrorHandler(ErrorHandler handler);

protected:
    // The next object on the bubbling path; none for a plain dispatcher.
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    // Runs this object's listeners for the event as its current target.
    void invokeListeners(Event& event);
    friend class TouchProcessor;

private:
    struct Entry {
        EventListener listener;
        bool removed = false;
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;

    static void reportError(const std::string& what);

    std::map<std::string, EntryList, std::less<>> _listeners;
    static inline ErrorHandler _errorHandler;
};

}  // namespace platform
