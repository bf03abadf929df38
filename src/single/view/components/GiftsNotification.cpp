/*
 * Draws a count on a bubble and hides both at zero. A listening instance gets its number from the
 * helpers model, once at construction and again on the events it subscribes to; a passive one
 * relies on calls to setValue. Both ways end in setValue, which alone decides what is visible.
 */
#include "single/view/components/GiftsNotification.h"

#include <string>

#include "platform/display/EventDispatcher.h"
#include "single/Context.h"
#include "single/events/HelperEvent.h"
#include "single/model/HelpersModel.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string LAYOUT_KEY = "GiftsNotification";

}  // namespace

GiftsNotification::GiftsNotification(bool listenForGiftEvents) {
    _bubble = PanelParts::image(*this, "notificationBubble", LAYOUT_KEY + ".bubble", LAYOUT_KEY);
    _txtGifts = PanelParts::text(*this, LAYOUT_KEY + ".txtGifts", "");
    setTouchable(false);
    if (listenForGiftEvents) {
        listen(true);
        // The events report later changes only, so the gifts already waiting are counted here.
        countPendingGifts();
    } else {
        setValue(0);
    }
}

// Covers an instance destroyed without dispose, since the bus was given a bare this; after dispose
// the listen call finds nothing to remove.
GiftsNotification::~GiftsNotification() {
    if (Context::hasInstance())
        listen(false);
}

void GiftsNotification::setValue(int32_t value) {
    _txtGifts->setText(std::to_string(value));
    // The number rides on the bubble, so both go together.
    if (_bubble)
        _bubble->setVisible(value > 0);
    _txtGifts->setVisible(value > 0);
}

void GiftsNotification::listen(bool add) {
    platform::EventDispatcher* bus = Context::dispatcher();
    // A passive instance has not subscribed, so the call from dispose stops here.
    if (!bus || add == _listening)
        return;
    _listening = add;
    // An accepted gift changes the count without changing the inbox: the
    // stock change that comes with it recounts too.
    for (const std::string* type : {&HelperEvent::MESSAGES_CHANGE, &HelperEvent::HELPERS_DATA_CHANGE}) {
        if (add)
            bus->addEventListener(*type, this, &GiftsNotification::onMessagesChange);
        else
            bus->removeEventListener(*type, this, &GiftsNotification::onMessagesChange);
    }
}

void GiftsNotification::onMessagesChange(platform::Event&) {
    countPendingGifts();
}

void GiftsNotification::countPendingGifts() {
    setValue(static_cast<int32_t>(Context::helpersModel().giftsPendingAccept().size()));
}

void GiftsNotification::dispose() {
    if (Context::hasInstance())
        listen(false);
    removeChildren();
    _bubble.reset();
    platform::Sprite::dispose();
}

}  // namespace dromly
