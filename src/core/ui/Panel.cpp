/*
 * Builds a panel's common parts from a table of element names and reports its life through panel
 * events. init announces creation and then calls createChildren; createCommonChildren merges the
 * caller's names into commonElements and makes those parts that the layout has and whose textures
 * are found. Closing takes two steps: close stores a callback and sends an event, and the callback
 * runs only at the end of dispose.
 */
#include "core/ui/Panel.h"

#include <utility>

#include "core/events/PanelEvent.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/TextureSource.h"
#include "core/ui/Button.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ViewUtil.h"
#include "core/vos/TextStyle.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Scale9Textures.h"

namespace dromly {

namespace {

// Plain names are looked up in the layout under the panel's key, and names ending in Texture give
// the picture for the part. The table is also the list of accepted names: createCommonChildren
// ignores a name that is not in it.
platform::Value defaultElements() {
    return {{"offsets", "offsets"},
            {"support", "support"},
            {"supportTexture", "panels/panelBack"},
            {"header", "header"},
            {"headerTexture", "panels/header"},
            {"closeSupport", "closeSupport"},
            {"closeSupportTexture", "panels/closeSupport"},
            {"closeButton", "closeButton"},
            {"closeButtonTexture", "panels/closeButton"},
            {"txtTitle", "txtTitle"},
            {"decorations", platform::Value::array()}};
}

// Anything but text becomes an empty name, which createCommonChildren takes as a part left out.
std::string textOf(const platform::Value& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

Panel::Panel() : commonElements(defaultElements()) {}

void Panel::init() {
    sendPanelEvent(PanelEvent::ON_CREATE);
    createChildren();
}

void Panel::announceContentReady() {
    // Set before the event, so that its listeners already find the panel ready.
    ready = true;
    sendPanelEvent(PanelEvent::ON_CONTENT_READY);
}

void Panel::close(CloseCallback onClose) {
    // Stored before the event, since a listener may dispose the panel while the event is being
    // sent. A later close replaces the callback, and one without an argument clears it.
    _onClose = std::move(onClose);
    sendPanelEvent(PanelEvent::ON_CLOSE);
}

void Panel::dispose() {
    platform::Sprite::dispose();
    removeChildren();
    initObj = nullptr;
    transition = nullptr;
    openTransition.reset();
    closeTransition.reset();
    _support.reset();
    _header.reset();
    _closeSupport.reset();
    _closeButton.reset();
    _decorations.reset();
    _txtTitle.reset();
    // Forgotten before it runs, so a callback that disposes again runs once.
    if (auto onClose = std::exchange(_onClose, nullptr))
        onClose();
}

void Panel::sendPanelEvent(const std::string& type) {
    PanelEvent event(type, nullptr, true);
    // Locking the weak pointer gives null when no shared pointer owns the panel, where
    // shared_from_this would throw.
    event.setPanel(std::dynamic_pointer_cast<Panel>(weak_from_this().lock()));
    dispatchEvent(event);
}

std::string Panel::element(const std::string& name) const {
    auto found = commonElements.find(name);
    return found == commonElements.end() ? std::string() : textOf(*found);
}

std::string Panel::keyOf(const std::string& layoutKey, const std::string& name) const {
    return layoutKey + "." + name;
}

// Null without an assets manager or without the texture. Both cases are logged, and the callers
// then skip the part.
platform::TexturePtr Panel::texture(const std::string& name) const {
    auto found = ASSETS_MANAGER ? ASSETS_MANAGER->getTexture(name) : nullptr;
    if (!found)
        LogUtil::log("Panel", "missing texture", name);
    return found;
}

std::shared_ptr<platform::DisplayObject> Panel::makeFramePart(const std::string& key,
                                                              const std::string& textureName) {
    auto picture = texture(textureName);
    if (!picture)
        return nullptr;
    std::shared_ptr<platform::DisplayObject> part;
    // A grid entry beside the part's own, such as "shop.support.grid" for "shop.support", makes
    // the picture a nine-part one, whose corners keep their size when it is stretched.
    if (LayoutManager::has(key + ".grid"))
        part = std::make_shared<platform::Scale9Image>(
            std::make_shared<platform::Scale9Textures>(picture, LayoutManager::askRectangle(key + ".grid")));
    else
        part = std::make_shared<platform::Image>(picture);
    LayoutManager::apply(part.get(), key);
    addChild(part);
    return part;
}

// The order of the steps is the drawing order, as later children lie over earlier ones: support,
// header, decorations, close support, close button, title.
void Panel::createCommonChildren(const std::string& layoutKey, const std::string& title,
                                 const platform::Value& elements, CloseCallback onClose) {
    // Overrides are written into this panel's own table, so they also hold for later calls.
    // Passing an empty text for "header", for example, leaves the header out.
    if (elements.is_object())
        for (const auto& [name, value] : elements.items())
            if (commonElements.contains(name))
                commonElements[name] = value;
    // A name that is empty text never exists in the layout.
    auto has = [&](const std::string& name) {
        return !element(name).empty() && LayoutManager::has(keyOf(layoutKey, element(name)));
    };

    // Offsets set beforehand win over those of the layout.
    if (!offsets && has("offsets"))
        offsets = LayoutManager::askPoint(keyOf(layoutKey, element("offsets")));
    if (has("support"))
        _support = makeFramePart(keyOf(layoutKey, element("support")), element("supportTexture"));
    if (has("header")) {
        _header = makeFramePart(keyOf(layoutKey, element("header")), element("headerTexture"));
        if (_header)
            _header->setVisible(false);  // a panel that wants its header shows it
    }
    createDecorations(layoutKey);
    if (has("closeSupport")) {
        if (auto picture = texture(element("closeSupportTexture"))) {
            _closeSupport = std::make_shared<platform::Image>(picture);
            LayoutManager::apply(_closeSupport.get(), keyOf(layoutKey, element("closeSupport")));
            addChild(_closeSupport);
        }
    }
    if (has("closeButton"))
        createCloseButton(keyOf(layoutKey, element("closeButton")), std::move(onClose));
    if (has("txtTitle")) {
        _txtTitle = ViewUtil::createTextFieldFromStyle(
            LayoutManager::askStyle(keyOf(layoutKey, element("txtTitle"))));
        _txtTitle->setText(title);
        addChild(_txtTitle);
    }
}

// A given onClose runs in place of close(), not after it, so it has to close the panel itself if
// that is wanted. Without the texture no button is made and onClose is dropped.
void Panel::createCloseButton(const std::string& key, CloseCallback onClose) {
    auto picture = texture(element("closeButtonTexture"));
    if (!picture)
        return;
    // The button is the panel's child and its action goes with it when the
    // panel is disposed, so it never outlives the panel it closes.
    Button::Action action = [this, onClose = std::move(onClose)](const Button::Arguments&) {
        if (onClose)
            onClose();
        else
            close();
    };
    _closeButton = Button::createButton(std::move(picture), std::move(action));
    LayoutManager::apply(_closeButton.get(), key);
    addChild(_closeButton);
}

// A text entry names both the layout and the texture: "vine" is placed by the entry "vine" under
// the panel's key and drawn with "panels/vine". An object entry names the two separately.
void Panel::createDecorations(const std::string& layoutKey) {
    const auto& entries = commonElements["decorations"];
    if (!entries.is_array() || entries.empty())
        return;
    // Created only for a list with entries, so an unset _decorations means that none were asked
    // for.
    _decorations.emplace();
    for (const auto& entry : entries) {
        std::string layout, textureName;
        if (entry.is_string()) {
            layout = entry.get<std::string>();
            textureName = "panels/" + layout;
        } else if (entry.is_object()) {
            // The default is an empty Value rather than a text, so an entry of another type passes
            // through textOf and ends as an empty name.
            layout = textOf(entry.value("layout", platform::Value()));
            textureName = textOf(entry.value("texture", platform::Value()));
        }
        auto picture = texture(textureName);
        if (!picture)
            continue;
        auto image = std::make_shared<platform::Image>(picture);
        LayoutManager::apply(image.get(), keyOf(layoutKey, layout));
        // Pictures for show only, so touches go to what lies beneath them.
        image->setTouchable(false);
        // Two entries with the same layout name both stay on the panel, but _decorations keeps
        // only the later one.
        addChild(image);
        (*_decorations)[layout] = image;
    }
}

}  // namespace dromly
