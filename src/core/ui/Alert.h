#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/Group.h"
#include "core/ui/Panel.h"
#include "core/vos/TextStyle.h"
#include "platform/display/Image.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"

namespace dromly {

class Button;

// A message box: a support, an optional icon, a title and a body laid out by
// text styles, an optional close button at the support's corner and an
// optional row of buttons. A concrete alert sets the fields it needs (or
// builds parts itself) and then calls the base's createChildren, which adds
// only what is still missing.
class Alert : public Panel {
public:
    // The standard buttons, as bits of one set.
    static constexpr int32_t OK = 1;
    static constexpr int32_t CANCEL = 2;
    static constexpr int32_t YES = 4;
    static constexpr int32_t NO = 8;

    // What a generic alert is built from; the pop-up manager fills it from
    // its generic alert settings, the message, the title and the buttons.
    struct GenericRecord {
        platform::TexturePtr supportTexture;
        std::optional<platform::Rectangle> supportGrid;
        std::optional<std::string> supportLayout;
        std::optional<std::string> title;
        std::optional<TextStyle> titleStyle;
        std::optional<std::string> message;
        std::optional<TextStyle> messageStyle;
        std::optional<std::vector<std::shared_ptr<Button>>> buttons;
        int32_t buttonsGap = 0;
        std::optional<platform::Point> buttonsOffset;
    };

    // Set before init: the alert takes its ten fields from it.
    std::optional<GenericRecord> genericAlert;

    void dispose() override;

    // A new group of the buttons in list order, added on top and placed by
    // alignButtons. Nothing without buttons.
    void setButtons(const std::optional<std::vector<std::shared_ptr<Button>>>& buttons, int32_t gap = 0,
                    const std::optional<platform::Point>& offset = std::nullopt,
                    const std::optional<std::string>& layout = std::nullopt,
                    const std::optional<std::string>& align = std::nullopt);

    platform::TextField* txtBody() const { return _txtBody.get(); }
    Group* buttonsContainer() const { return _buttonsContainer.get(); }
    platform::Image* iconImage() const { return _iconImage.get(); }
    const std::optional<std::vector<std::shared_ptr<Button>>>& buttons() const { return _buttons; }

protected:
    // Support, icon, title, body, close button, buttons, then the
    // announcement.
    void createChildren() override;
    // The row centred on the support's bottom edge, shifted by the offset.
    virtual void alignButtons(const std::optional<platform::Point>& offset = std::nullopt);
    // The union of every child's bounds but the support's, in the alert's
    // own space; the empty rectangle at (0, 0) when nothing has a size.
    platform::Rectangle contentRect() const;

    platform::TexturePtr _supportTexture;
    std::optional<platform::Rectangle> _supportGrid;
    std::optional<std::string> _supportLayout;
    std::optional<std::string> _title;
    std::optional<TextStyle> _titleStyle;
    std::optional<std::string> _message;
    std::optional<TextStyle> _messageStyle;
    std::optional<std::vector<std::shared_ptr<Button>>> _buttons;
    int32_t _buttonsGap = 0;
    std::optional<platform::Point> _buttonsOffset;
    std::optional<std::string> _buttonsLayout;
    std::optional<std::string> _buttonsAlign;
    platform::TexturePtr _icon;
    std::optional<platform::Point> _iconPosition;
    std::optional<platform::Point> _closeButtonOffset;
    std::shared_ptr<platform::TextField> _txtBody;
    std::shared_ptr<Group> _buttonsContainer;
    std::shared_ptr<platform::Image> _iconImage;

private:
    void takeGenericRecord();
    void createSupport();
    void createIcon();
    std::shared_ptr<platform::TextField> createText(const std::optional<std::string>& text,
                                                    const std::optional<TextStyle>& style);
    void placeCloseButton();
};

}  // namespace dromly
