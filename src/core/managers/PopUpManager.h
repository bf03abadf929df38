#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/ToolTipRegistry.h"
#include "core/ui/Alert.h"
#include "core/ui/Panel.h"
#include "core/vos/TextStyle.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Point.h"
#include "platform/display/Quad.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Texture.h"
#include "platform/signal/Lifetime.h"
#include "platform/value/Value.h"

namespace platform {
class DisplayObjectContainer;
class Event;
class EventDispatcher;
class Tweener;
}  // namespace platform

namespace dromly {

class LayersManager;
class PanelEvent;

// How createPanel shows a panel. `transition` is none, one property set
// (x, y, alpha, scaleX, scaleY: where the panel comes from and, played
// back, goes to) or a pair [open set, close set]; the offsets are added
// to a centred panel's place, or are the place of one that is not.
struct PanelOptions {
    platform::Value transition = nullptr;
    platform::Value initObj = nullptr;
    Panel::InitCallback initCallback = nullptr;
    std::optional<platform::Point> offsets = std::nullopt;
    bool centerOnScreen = true;
    bool fitToScreen = true;
    bool lockBackground = true;
    platform::DisplayObjectContainer* parent = nullptr;
    bool autoOpen = true;
    std::optional<std::vector<std::string>> sounds = std::nullopt;
};

// Shows every pop-up window: makes the panel, puts it on the panels layer,
// opens it when it announces its content, places it on the stage, moves it
// in and out with its transition, plays the panel sounds, dims and blocks
// what lies behind the panels that ask for it with one shared quad, removes
// it, and tells the bus ("panelOpened", "panelClosed"). It also builds
// generic message alerts and keeps the tooltips of display objects.
class PopUpManager {
public:
    // Plays a sound by id at a volume; start-up hands in the sound manager.
    using SoundPlayer = std::function<void(const std::string& soundId, double volume)>;
    // Makes the panel to show; anything that is not a Panel shows nothing.
    using PanelFactory = std::function<platform::DisplayObjectPtr()>;

    // What the generic alert is made of; the game data gives it at start-up.
    struct GenericAlertRecord {
        platform::TexturePtr supportTexture;
        std::optional<platform::Rectangle> supportGrid;
        std::optional<std::string> supportLayout;
        std::optional<TextStyle> titleStyle;
        std::optional<TextStyle> messageStyle;
        platform::TexturePtr buttonTexture;
        std::optional<TextStyle> buttonLabelStyle;
        std::string okButton;
        std::string cancelButton;
        std::string yesButton;
        std::string noButton;
        int32_t buttonsGap = 0;
        std::optional<platform::Point> buttonsOffset;
    };

    static inline double TRANSITION_DURATION = 0.3;
    static inline uint32_t BACKGROUND_SCREEN_COLOR = 0;
    static inline double BACKGROUND_SCREEN_ALPHA = 0.5;
    // Empty: none.
    static inline std::string PANEL_OPEN_SOUND;
    static inline std::string PANEL_CLOSE_SOUND;
    // 0: each sound's own volume.
    static inline double SOUND_VOLUME = 0;
    // None: the panels open and close in silence.
    static inline SoundPlayer SOUNDS_MANAGER;
    static inline std::optional<GenericAlertRecord> GENERIC_ALERT;

    // Transition sets, made once from the stage size when the first manager
    // is set up: where a panel comes from (and goes to).
    static inline platform::Value PANEL_SLIDE_TOP;
    static inline platform::Value PANEL_SLIDE_BOTTOM;
    static inline platform::Value PANEL_SLIDE_LEFT;
    static inline platform::Value PANEL_SLIDE_RIGHT;
    static inline platform::Value PANEL_SLIDE_TOP_NO_ALPHA;
    static inline platform::Value PANEL_SLIDE_BOTTOM_NO_ALPHA;
    static inline platform::Value PANEL_FADE;

    // Panels go on layer `layerNo` of the layers manager; with resize
    // support they are placed again on every "resize" of the bus. Throws
    // std::invalid_argument "Invalid layers manager parent" without a root.
    PopUpManager(LayersManager* root, platform::EventDispatcher& dispatcher, platform::Tweener& tweener,
                 int32_t layerNo = 5, bool resizeSupport = true);
    // Panels go into the container.
    PopUpManager(platform::DisplayObjectContainer* root, platform::EventDispatcher& dispatcher,
                 platform::Tweener& tweener, bool resizeSupport = true);
    ~PopUpManager();
    PopUpManager(const PopUpManager&) = delete;
    PopUpManager& operator=(const PopUpManager&) = delete;

    // The panel, open when it returns if it announced its content in init;
    // none when the factory makes no Panel.
    std::shared_ptr<Panel> createPanel(const PanelFactory& type, PanelOptions options = {});
    template <class T>
    std::shared_ptr<T> createPanel(PanelOptions options = {}) {
        return std::dynamic_pointer_cast<T>(
            createPanel([] { return std::make_shared<T>(); }, std::move(options)));
    }
    // Dim, placement, transition, sound and "panelOpened".
    void openPanel(const std::shared_ptr<Panel>& panel);
    // Closing starts: the panel leaves the open panels and its dim; at the
    // end of its transition it is removed, or (remove false) only hidden.
    void closePanel(const std::shared_ptr<Panel>& panel, bool remove = true);
    void closeAllPanels();
    // Every close under way ends now, as at the end of its transition: a
    // screen change leaves no panel sliding over the next screen.
    void finishClosingPanels();
    // At once, without transition; the open panels and the dim stay as they are.
    void removePanel(const std::shared_ptr<Panel>& panel);
    // The first open panel of that class (or a subclass).
    template <class T>
    std::shared_ptr<T> getPanel() const {
        for (const auto& panel : _panels)
            if (auto found = std::dynamic_pointer_cast<T>(panel))
                return found;
        return nullptr;
    }
    int32_t panelsNo() const { return static_cast<int32_t>(_panels.size()); }
    int32_t lockingPanelsNo() const { return _lockingPanelsNo; }
    const std::vector<std::shared_ptr<Panel>>& panels() const { return _panels; }

    // The dim quad: on top of the layer while any request holds it.
    void addBackgroundScreen();
    void removeBackgroundScreen();
    void resizeBackgroundScreen();
    const std::shared_ptr<platform::Quad>& backgroundScreen() const { return _backgroundScreen; }

    // A generic alert of the message with the standard buttons of the bit
    // set (Alert::OK, CANCEL, YES, NO), open at once. Throws
    // std::logic_error "GENERIC_ALERT not set" without the settings.
    std::shared_ptr<Alert> createAlert(const std::string& message, int32_t buttons,
                                       const std::optional<std::string>& title = std::nullopt,
                                       const std::optional<platform::Point>& offsets = std::nullopt);
    void resizePanel() {}

    void assignToolTip(ToolTip::Text text, const platform::DisplayObjectPtr& target,
                       const ToolTipPlacement& placement = {}, const ToolTipLook& look = {}) {
        _toolTips.assignToolTip(std::move(text), target, placement, look);
    }
    void assignCustomToolTip(const platform::DisplayObjectPtr& tooltip,
                             const platform::DisplayObjectPtr& target,
                             const ToolTipPlacement& placement = {}) {
        _toolTips.assignCustomToolTip(tooltip, target, placement);
    }
    platform::DisplayObjectPtr getToolTip(const platform::DisplayObject* target) const {
        return _toolTips.getToolTip(target);
    }
    void clearToolTip(const platform::DisplayObject* target) { _toolTips.clearToolTip(target); }

    platform::DisplayObjectContainer& placementContainer() const { return *_container; }
    platform::LifetimeRef lifetime() const { return _lifetime.ref(); }

private:
    // What the manager keeps of a panel it shows, from creation to removal.
    struct Shown {
        bool holdsDim = false;
        bool closing = false;
        bool removeAtEnd = false;
    };

    PopUpManager(LayersManager* layers, platform::DisplayObjectContainer* container,
                 platform::EventDispatcher& dispatcher, platform::Tweener& tweener, int32_t layerNo,
                 bool resizeSupport);
    static void makePresets();
    static std::shared_ptr<Panel> panelOf(platform::Event& event);

    void listenTo(Panel& panel, bool add, bool contentReady);
    void onContentReady(PanelEvent& event);
    void onPanelClose(PanelEvent& event);
    void onResize(platform::Event& event);

    void place(Panel& panel, bool fit) const;
    void makeTransitions(Panel& panel);
    void playOpenSound(Panel& panel);
    void playSound(const std::string& soundId) const;
    void finishClosing(const std::weak_ptr<Panel>& leaving);
    // The transition events, on the panel itself and without the panel.
    static void sendPanelEvent(Panel& panel, const std::string& type);
    void sendBusEvent(const std::string& type, const std::shared_ptr<Panel>& panel);
    std::vector<std::shared_ptr<Button>> genericButtons(const GenericAlertRecord& settings, int32_t bits,
                                                        const std::weak_ptr<Alert>& alert) const;

    LayersManager* _layers;
    platform::DisplayObjectContainer* _container;
    int32_t _layerNo;
    platform::EventDispatcher& _dispatcher;
    platform::Tweener& _tweener;
    bool _resizeSupport;
    std::vector<std::shared_ptr<Panel>> _panels;
    std::map<const Panel*, Shown> _shown;
    int32_t _lockingPanelsNo = 0;
    std::shared_ptr<platform::Quad> _backgroundScreen;
    ToolTipRegistry _toolTips;
    platform::Lifetime _lifetime;

    static inline bool _presetsMade = false;
};

}  // namespace dromly
