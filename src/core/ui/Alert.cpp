/*
 * Builds a message box from whatever fields are set and skips the parts that lack their data or
 * already exist. createChildren runs the steps in a fixed order: the generic record fills the
 * fields, the support is made, and the icon, close button and button row are then placed against
 * it. Since children are added in that order, the support lies beneath the parts added after it.
 */
#include "core/ui/Alert.h"

#include <utility>

#include "core/managers/LayoutManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/ViewUtil.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Scale9Textures.h"

namespace dromly {

void Alert::createChildren() {
    // Has to come first, as the steps below read the fields it fills.
    if (genericAlert)
        takeGenericRecord();
    if (!_support && _supportTexture)
        createSupport();
    if (!_iconImage && _icon)
        createIcon();
    // createText gives null when the text or its style is missing, and the field then simply stays
    // empty.
    if (!_txtTitle)
        _txtTitle = createText(_title, _titleStyle);
    if (!_txtBody)
        _txtBody = createText(_message, _messageStyle);
    if (_closeButton && _closeButtonOffset)
        placeCloseButton();
    if (_buttons)
        setButtons(_buttons, _buttonsGap, _buttonsOffset, _buttonsLayout, _buttonsAlign);
    announceContentReady();
}

// Overwrites the fields even where the record holds nothing. The icon, the close button and the
// layout and alignment of the button row are not in the record and keep the values a subclass gave
// them.
void Alert::takeGenericRecord() {
    const GenericRecord& record = *genericAlert;
    _supportTexture = record.supportTexture;
    _supportGrid = record.supportGrid;
    _supportLayout = record.supportLayout;
    _title = record.title;
    _titleStyle = record.titleStyle;
    _message = record.message;
    _messageStyle = record.messageStyle;
    _buttons = record.buttons;
    _buttonsGap = record.buttonsGap;
    _buttonsOffset = record.buttonsOffset;
}

void Alert::createSupport() {
    // With a grid the image is cut into nine parts, so that it can be resized without distorting
    // its corners; without one it scales as a whole.
    if (_supportGrid)
        _support = std::make_shared<platform::Scale9Image>(
            std::make_shared<platform::Scale9Textures>(_supportTexture, *_supportGrid));
    else
        _support = std::make_shared<platform::Image>(_supportTexture);
    if (_supportLayout)
        LayoutManager::apply(_support.get(), *_supportLayout);
    addChild(_support);
}

void Alert::createIcon() {
    _iconImage = std::make_shared<platform::Image>(_icon);
    if (_iconPosition) {
        _iconImage->setX(_iconPosition->x);
        _iconImage->setY(_iconPosition->y);
    } else {
        // Without a position of its own the icon is aligned to the support, which is why the
        // support is created earlier.
        AlignUtil::leftTop(_support.get(), _iconImage);
    }
    addChild(_iconImage);
}

std::shared_ptr<platform::TextField> Alert::createText(const std::optional<std::string>& text,
                                                       const std::optional<TextStyle>& style) {
    if (!text || !style)
        return nullptr;
    auto field = ViewUtil::createTextFieldFromStyle(*style);
    field->setText(*text);
    addChild(field);
    return field;
}

void Alert::placeCloseButton() {
    AlignUtil::rightTop(_support.get(), _closeButton, *_closeButtonOffset);
    addChild(_closeButton);
}

void Alert::setButtons(const std::optional<std::vector<std::shared_ptr<Button>>>& buttons, int32_t gap,
                       const std::optional<platform::Point>& offset, const std::optional<std::string>& layout,
                       const std::optional<std::string>& align) {
    if (!buttons)
        return;
    _buttonsContainer = std::make_shared<Group>(layout.value_or(Group::HORIZONTAL_LAYOUT), gap,
                                                align.value_or(AlignUtil::ALIGN_NONE));
    addChild(_buttonsContainer);
    for (const auto& button : *buttons)
        if (button)
            _buttonsContainer->addChild(button);
    // Aligned only after the buttons are in, because the width of the row depends on them.
    alignButtons(offset);
}

void Alert::alignButtons(const std::optional<platform::Point>& offset) {
    AlignUtil::centerBottom(_support.get(), _buttonsContainer, offset.value_or(platform::Point{}));
}

// Bounds are taken in the alert's space, so children can be compared directly. A title at (10, 10)
// sized 100 by 20 and a body at (10, 40) sized 50 by 30 give (10, 10) sized 100 by 60.
platform::Rectangle Alert::contentRect() const {
    std::optional<platform::Rectangle> united;
    for (const auto& child : children()) {
        if (child == _support)
            continue;
        const platform::Rectangle bounds = child->getBounds(this);
        // A child without a visible size, such as an empty text, would otherwise stretch the union
        // to its position.
        if (bounds.width <= 0 || bounds.height <= 0)
            continue;
        united = united ? united->unionWith(bounds) : bounds;
    }
    return united.value_or(platform::Rectangle{});
}

void Alert::dispose() {
    // The base is disposed while this class still holds its parts; the references are let go
    // afterwards.
    Panel::dispose();
    genericAlert.reset();
    _supportTexture.reset();
    _buttons.reset();
    _icon.reset();
    _txtBody.reset();
    _buttonsContainer.reset();
    _iconImage.reset();
}

}  // namespace dromly
