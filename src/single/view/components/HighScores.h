#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ui/Button.h"
#include "core/ui/Group.h"
#include "platform/display/Event.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace dromly {

class HighScoresItem;

// The strip along the bottom of the level panels that ranks the player's
// friends by their best score on the level: up to five cards, the player's
// own among them, then friends to invite. On a phone without the social
// network (or offline) it shows a connect button and a line of text instead.
class HighScores : public platform::Sprite {
public:
    static inline int32_t MAX_ITEMS_NO_MOBILE = 5;
    static inline int32_t MAX_ITEMS_NO_WEB = 5;
    static inline const std::string SUPPORT_TEXTURE = "panels/highScoresBack";
    static inline const std::string FACEBOOK_BUTTON_TEXTURE = "panels/facebookButton";
    static inline const std::string FACEBOOK_LOGO_TEXTURE = "f_logo";
    // How far the widened background reaches past the screen's sides.
    static constexpr float SUPPORT_OVERHANG = 70;

    explicit HighScores(int32_t levelNo);

    int32_t levelNo() const { return _levelNo; }
    platform::Image* getSupport() const { return _support.get(); }
    Button* facebookButton() const { return _facebookButton.get(); }
    // The social network's logo on the connect button, beside its label.
    platform::Image* facebookLogo() const { return _facebookLogo.get(); }
    platform::TextField* txtFacebook() const { return _txtFacebook.get(); }
    Group* list() const { return _list.get(); }
    const std::vector<std::shared_ptr<HighScoresItem>>& items() const { return _items; }

    // The strip's bottom edge on the screen's bottom edge, wherever the
    // panel holding it stands.
    void dockToScreenBottom();
    // The background reaches past both sides of the screen, for a panel of
    // this horizontal scale.
    void widenAcrossScreen(float panelScaleX);

    void dispose() override;

private:
    void createConnectMode();
    void createListMode();
    void fillItems();
    void clearItems();
    void connect();
    void onFriendsChange(platform::Event& event);
    void listen(bool add);

    int32_t _levelNo = 0;
    platform::ImagePtr _support;
    ButtonPtr _facebookButton;
    platform::ImagePtr _facebookLogo;
    std::shared_ptr<platform::TextField> _txtFacebook;
    std::shared_ptr<Group> _list;
    std::vector<std::shared_ptr<HighScoresItem>> _items;
    bool _listening = false;
};

}  // namespace dromly
