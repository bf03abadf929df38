/*
 * Shows the offered languages as tiles tied to one radio group and applies the ticked one when the
 * player confirms. The tiles, the radio buttons and the language codes share one index, so their
 * order must stay the same. Confirming closes the panel, sets the user's locale and, for a guest
 * on a first run from the start screen, starts the first level. After an Apple sign-in, closing is
 * turned into confirming.
 */
#include "single/view/panels/LocalesPanel.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/ui/Button.h"
#include "core/ui/Group.h"
#include "core/ui/RadioGroup.h"
#include "core/utils/LogUtil.h"
#include "core/vos/TextStyle.h"
#include "platform/display/TextField.h"
#include "single/Context.h"
#include "single/controller/FunnelController.h"
#include "single/controller/SetupMap.h"
#include "single/model/UserModel.h"
#include "single/view/components/LocaleItem.h"
#include "single/view/screens/StartScreen.h"

namespace dromly {

namespace {

// The layout key of a part: "selectButton" becomes "LocalesPanel.selectButton".
std::string key(const std::string& part) {
    return LocalesPanel::LAYOUT_KEY + "." + part;
}

std::string lang(const std::string& key) {
    return Context::langManager().getLang(key);
}

// "panel_locales" names the languages in the order of the codes.
std::vector<std::string> displayNames() {
    std::vector<std::string> names;
    std::stringstream list(lang("panel_locales"));
    // Splits at commas only: "English,Deutsch" gives two names, and a space after a comma would
    // stay in the name.
    for (std::string name; std::getline(list, name, ',');)
        names.push_back(name);
    return names;
}

// A missing or non-numeric layout entry counts as 0, so the gaps of the tiles close up instead of
// failing.
double number(const std::string& layoutKey) {
    const platform::Value* value = LayoutManager::ask(layoutKey);
    return value && value->is_number() ? value->get<double>() : 0;
}

}  // namespace

LocalesPanel::LocalesPanel() {
    commonElements["decorations"] = platform::Value::array({"puff22"});
}

LocalesPanel::~LocalesPanel() = default;

void LocalesPanel::createChildren() {
    createCommonChildren(LAYOUT_KEY, lang("panel_locales_title"));
    createItems();
    auto style = std::make_shared<TextStyle>(LayoutManager::askStyle(key("selectButton.label")));
    platform::TexturePtr skin = Context::assetsManager().getTexture(SELECT_TEXTURE);
    // A missing skin is only logged; the button is still asked for, with a null texture.
    if (!skin)
        LogUtil::log(LAYOUT_KEY, "missing texture", SELECT_TEXTURE);
    _selectButton = Button::createButton(
        skin, [this](const Button::Arguments&) { select(); }, lang("button_select"), style);
    LayoutManager::apply(_selectButton.get(), key("selectButton"));
    addChild(_selectButton);
    announceContentReady();
}

void LocalesPanel::createItems() {
    _localesGroup = std::make_shared<Group>(Group::TILE_LAYOUT);
    _localesGroup->setRequestedColumns(2);
    _localesGroup->setHorizontalGap(number(key("localesGroup.horizontalGap")));
    _localesGroup->setVerticalGap(number(key("localesGroup.verticalGap")));
    LayoutManager::apply(_localesGroup.get(), key("localesGroup"));
    _radioGroup = std::make_unique<RadioGroup>();
    const std::vector<std::string> names = displayNames();
    const std::string current = Context::langManager().locale().value_or("");
    // Stays -1 when the current locale is not among those offered, so no tile starts ticked.
    int selected = -1;
    for (std::size_t i = 0; i < SUPPORTED_LOCALES.size(); ++i) {
        const std::string& code = SUPPORTED_LOCALES[i];
        // With fewer names than codes, the remaining tiles show their bare code: with three codes
        // and two names, the third tile shows its code.
        auto item = std::make_shared<LocaleItem>(code, i < names.size() ? names[i] : code);
        _items.push_back(item);
        _localesGroup->addChild(item);
        // Added in step with _items, so the group's selected index can be used directly as an
        // index into _items.
        _radioGroup->addButton(item->selectedButton());
        if (code == current)
            selected = static_cast<int>(i);
    }
    _radioGroup->setSelectedIndex(selected);
    // The sizes are settled before the group arranges its tiles.
    evenLabelSizes();
    _localesGroup->updateLayout();
    addChild(_localesGroup);
}

// The names shrink to fit their tiles one by one; a list in two sizes looks
// unfinished, so every name takes the size at which the longest one fits.
void LocalesPanel::evenLabelSizes() {
    // Starts above any real size, so the first label always lowers it. Labels of 24, 18 and 21 all
    // end at 18. With no label at all, the second loop sets nothing.
    float size = std::numeric_limits<float>::max();
    for (const auto& item : _items) {
        if (platform::TextField* label = item->txtLocale())
            size = std::min(size, label->layout().fontSize);
    }
    for (const auto& item : _items) {
        if (platform::TextField* label = item->txtLocale()) {
            // Automatic scaling is switched off first, so that a label keeps the common size
            // instead of fitting itself again.
            label->setAutoScale(false);
            label->setFontSize(size);
        }
    }
}

bool LocalesPanel::fromStartScreen() const {
    return initObj.is_object() && initObj.value("fromStartScreen", false);
}

bool LocalesPanel::isAppleSignIn() const {
    return initObj.is_object() && initObj.value("isAppleSignIn", false);
}

void LocalesPanel::select() {
    // Cleared first: the close below must not select a second time.
    if (initObj.is_object())
        initObj["isAppleSignIn"] = false;
    // -1 stands for no choice or no group: the panel still closes, but the locale is left as it
    // was.
    const int index = _radioGroup ? _radioGroup->selectedIndex() : -1;
    // Worked out before the panel closes and the locale changes, so neither can alter the answer.
    const bool firstLevel =
        fromStartScreen() && Context::isMobile() && Context::isRegisteredGuest() && SetupMap::FIRST_RUN;
    // Calls the base class directly; the close of this class is the one that leads here after an
    // Apple sign-in.
    Panel::close();
    if (index >= 0 && index < static_cast<int>(_items.size()))
        Context::userModel().setLocale(_items[index]->code());
    if (!firstLevel)
        return;
    // Only a first run gets this far, with or without a ticked tile.
    FunnelController::funnel(SELECTED_LOCALE);
    StartScreen::startFirstLevel();
}

// A player who signed in with Apple always chooses and goes on.
void LocalesPanel::close(CloseCallback onClose) {
    if (isAppleSignIn()) {
        select();
        return;
    }
    Panel::close(std::move(onClose));
}

void LocalesPanel::dispose() {
    _radioGroup.reset();
    _items.clear();
    _localesGroup.reset();
    _selectButton.reset();
    Panel::dispose();
}

}  // namespace dromly
