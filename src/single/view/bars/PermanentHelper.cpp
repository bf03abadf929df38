/*
 * Shows one booster's state from its shared HelperVO and the user's level. Both change events lead
 * to refresh, which sets the picture's alpha, the lock, the price tag and the tooltip text from
 * the current values. A tap reads the alpha that refresh left, so the two methods depend on each
 * other. The dispatcher listeners added on construction are taken off in dispose.
 */
#include "single/view/bars/PermanentHelper.h"

#include <string>

#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/PopUpManager.h"
#include "core/ui/Button.h"
#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/HelperEvent.h"
#include "single/events/OpenPanelEvent.h"
#include "single/events/UserEvent.h"
#include "single/model/UserModel.h"
#include "single/model/vos/HelperVO.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string LAYOUT_KEY = "PermanentHelper";

}  // namespace

// The body must read _helper, because the parameter has been moved from. The helper must not be
// null: its name is needed at once for the picture.
PermanentHelper::PermanentHelper(std::shared_ptr<HelperVO> helper) : _helper(std::move(helper)) {
    _button = Button::createButton(PanelParts::texture("permanentHelper", LAYOUT_KEY),
                                   [this](const auto&) { onTap(); });
    addChild(_button);
    _picture = Button::addIcon(*_button, PanelParts::texture("helpers/" + _helper->name(), LAYOUT_KEY),
                               "alignCenter-alignMiddle");
    _lock = Button::addIcon(*_button, PanelParts::texture("permanentHelperLock", LAYOUT_KEY),
                            "alignLeft-alignTop", LayoutManager::askPoint(LAYOUT_KEY + ".lockOffset"));
    _priceTag = Button::addIcon(*_button, PanelParts::texture("permanentHelperCost", LAYOUT_KEY),
                                "alignLeft-alignTop", LayoutManager::askPoint(LAYOUT_KEY + ".costOffset"));
    // The tooltip is a function that reads _toolTipText when asked, so refresh only has to change
    // the string.
    if (!Context::isMobile())
        Context::popUpManager().assignToolTip(
            ToolTip::TextFunction([this] { return _toolTipText; }), _button,
            {.align = "alignRight-alignTop",
             .offset = LayoutManager::askPoint(LAYOUT_KEY + ".tooltipOffset")});
    auto* bus = Context::dispatcher();
    bus->addEventListener(UserEvent::USER_DATA_CHANGE, this, &PermanentHelper::onChange);
    bus->addEventListener(HelperEvent::HELPERS_DATA_CHANGE, this, &PermanentHelper::onChange);
    // Comes last, since it works on the icons made above and gives _toolTipText its first value.
    refresh();
}

// None, with the name logged, for a picture the atlas lacks.
platform::ImagePtr PermanentHelper::icon(const std::string& texture, const std::string& align,
                                         std::optional<platform::Point> offset) {
    platform::TexturePtr picture = PanelParts::texture(texture, LAYOUT_KEY);
    return picture ? Button::addIcon(*_button, std::move(picture), align, offset) : nullptr;
}

void PermanentHelper::dispose() {
    if (auto* bus = Context::dispatcher()) {
        bus->removeEventListener(UserEvent::USER_DATA_CHANGE, this, &PermanentHelper::onChange);
        bus->removeEventListener(HelperEvent::HELPERS_DATA_CHANGE, this, &PermanentHelper::onChange);
    }
    platform::Sprite::dispose();
}

void PermanentHelper::onChange(platform::Event&) {
    refresh();
}

// With a minimum level of 10, a user at level 9 sees the lock and no price. At level 10 with an
// amount of 0 the lock goes and the price tag appears, and the picture stays at 0.5 alpha until
// one is owned.
void PermanentHelper::refresh() {
    const bool locked = _helper->minLevel() > Context::userModel().xpLevel();
    const bool owned = _helper->amount() > 0;
    if (_picture)
        _picture->setAlpha(locked || !owned ? DIMMED_ALPHA : 1.0f);
    if (_lock)
        _lock->setVisible(locked);
    if (_priceTag)
        _priceTag->setVisible(!locked && !owned);
    LangManager& lang = Context::langManager();
    _toolTipText = locked ? lang.getLang("tooltip_unlockHelper", _helper->minLevel())
                          : lang.getLang("helper_" + _helper->name());
}

// A locked booster also opens the panel if none is owned. Without a picture nothing counts as
// dimmed, so the tap does nothing.
void PermanentHelper::onTap() {
    const bool dimmed = _picture && _picture->alpha() < 1.0f;
    if (_helper->amount() > 0 || !dimmed)
        return;
    OpenPanelEvent open(OpenPanelEvent::PERMANENT_HELPER_PANEL, {{"initObj", _helper->toObject()}});
    Context::dispatcher()->dispatchEvent(open);
}

}  // namespace dromly
