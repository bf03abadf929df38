#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
}  // namespace platform

namespace dromly {

// The little red count bubble on a button or a tab. A listening bubble
// counts the received gifts not yet accepted and recounts on every change of
// the inbox and of the boosters (an accepted gift); a passive one shows
// whatever its owner sets. At zero the bubble
// is out of sight.
class GiftsNotification : public platform::Sprite {
public:
    explicit GiftsNotification(bool listenForGiftEvents = true);
    ~GiftsNotification() override;

    void setValue(int32_t value);

    platform::Image* bubble() const { return _bubble.get(); }
    platform::TextField* txtGifts() const { return _txtGifts.get(); }

    void dispose() override;

private:
    void listen(bool add);
    void onMessagesChange(platform::Event& event);
    void countPendingGifts();

    platform::ImagePtr _bubble;
    std::shared_ptr<platform::TextField> _txtGifts;
    bool _listening = false;
};

}  // namespace dromly
