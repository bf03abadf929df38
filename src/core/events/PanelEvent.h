#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/events/GenericEvent.h"
#include "platform/value/Value.h"

namespace dromly {

class Panel;

// The life of a pop-up panel. The first three types travel up from the panel
// itself; the last two go on the bus.
class PanelEvent : public GenericEvent {
public:
    static inline const std::string ON_CREATE = "onPanelCreate";
    static inline const std::string ON_CONTENT_READY = "onContentReady";
    static inline const std::string ON_CLOSE = "onPanelClose";
    static inline const std::string ON_OPEN_TRANSITION_COMPLETE = "onOpenTransitionComplete";
    static inline const std::string ON_CLOSE_TRANSITION_START = "onCloseTransitionStart";
    static inline const std::string PANEL_OPENED = "panelOpened";
    static inline const std::string PANEL_CLOSED = "panelClosed";

    explicit PanelEvent(std::string type, const platform::Value& data = nullptr, bool bubbles = false);

    const std::shared_ptr<Panel>& panel() const { return _panel; }

    // A panel is a live object and cannot travel inside the data object.
    void setPanel(std::shared_ptr<Panel> panel) { _panel = std::move(panel); }

protected:
    const Fields& fieldTable() const override;

private:
    std::shared_ptr<Panel> _panel;
};

}  // namespace dromly
