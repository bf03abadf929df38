#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/managers/PopUpManager.h"
#include "platform/display/Point.h"
#include "platform/value/Value.h"

namespace platform {
class EventDispatcher;
}

namespace dromly {

class OpenAlertEvent;
class OpenPanelEvent;
class OpenPopUpEvent;

// Turns the ids of the open requests on the bus into panels: nothing in the
// game makes a panel or an alert itself, it sends an OpenPanelEvent or an
// OpenAlertEvent whose type is the id, and this picks the class, the
// transition and the placement and hands them to the pop-up manager.
//
// The classes come from the two tables in EventsMap.cpp, one row per id.
// An id whose panel is not part of the game yet opens nothing: the first
// request logs "panel not available: <id>", later ones stay quiet. Adding a
// panel to the game is one change to its row (`NOT_BUILT` becomes
// `shown<ThatPanel>()`).
class EventsMap {
public:
    using PanelClass = PopUpManager::PanelFactory;

    // What routing does for a row besides creating its class.
    enum class Rule {
        // Alerts slide up from below; panels take the build's slide.
        DEFAULT,
        // Alerts: in from above, out to the bottom, without fading.
        SLIDE_DOWN_THROUGH,
        // The panel always sits 7 right of its centred place.
        NUDGED_RIGHT,
        // Zooms out of (and back into) the input's {startX, startY}.
        ZOOM_FROM_START,
        // Drops the pending automatic pop-ups and closes every open panel
        // first; always centred and fitted.
        LEVEL_START,
        // Always centred and fitted.
        CENTRED_AND_FITTED,
        FADE,
    };

    struct Route {
        std::string id;
        // Empty while the game has no such panel.
        PanelClass panelClass;
        Rule rule = Rule::DEFAULT;
    };

    static inline const PanelClass NOT_BUILT{};
    // Where "addLivesPanel" always goes, whatever the sender asked for.
    static inline const platform::Point NUDGED_RIGHT_OFFSET{7, 0};

    template <class T>
    static PanelClass shown() {
        return [] { return std::make_shared<T>(); };
    }

    // The rows of every id, as the game ships them.
    static const std::vector<Route>& alertRoutes();
    static const std::vector<Route>& panelRoutes();

    // Listens for every routed id on the bus for as long as it lives. Throws
    // std::invalid_argument "EventsManager: Invalid dispatcher" without one.
    explicit EventsMap(platform::EventDispatcher* dispatcher);
    ~EventsMap();
    EventsMap(const EventsMap&) = delete;
    EventsMap& operator=(const EventsMap&) = delete;

    // Shows `id` with another class from now on (a profile panel of the
    // implementer's choice, a test's own panel); the row's rule stays. False
    // for an id that is not routed.
    bool setPanelClass(const std::string& id, PanelClass panelClass);
    const Route* route(const std::string& id) const;

private:
    void listen(bool add);
    void onAlert(OpenAlertEvent& event);
    void onPanel(OpenPanelEvent& event);
    // False, once logged, for a row without a class.
    bool available(const Route& route);
    static PanelOptions asked(const OpenPopUpEvent& event);
    static platform::Value zoomFrom(const platform::Value& initObj);
    static platform::Value defaultPanelTransition();
    static std::optional<platform::Point> offsetOf(const platform::Value& offset);

    platform::EventDispatcher& _dispatcher;
    std::map<std::string, Route> _alerts;
    std::map<std::string, Route> _panels;
    std::set<std::string> _reportedMissing;
};

}  // namespace dromly
