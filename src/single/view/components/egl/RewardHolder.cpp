/*
 * Turns the reward data of a gift box into a row of icons with amounts. entriesOf flattens the
 * data into name and amount pairs, and row makes one holder for each pair and spaces them around x
 * 0. Each holder picks its texture with iconTexture and its wording with amountText.
 */
#include "single/view/components/egl/RewardHolder.h"

#include <cmath>
#include <map>

#include "core/managers/LayoutManager.h"
#include "core/utils/StringUtil.h"
#include "single/view/panels/PanelParts.h"

namespace dromly {

namespace {

const std::string WHO = "RewardHolder";

std::string key(const std::string& part) {
    return RewardHolder::LAYOUT_KEY + "." + part;
}

// Rounds down, so 2.9 gives 2; a value that is not a number counts as 0.
int32_t wholeNumber(const platform::Value& value) {
    return value.is_number() ? static_cast<int32_t>(std::floor(value.get<double>())) : 0;
}

}  // namespace

std::string RewardHolder::iconTexture(const std::string& iconName) {
    static const std::map<std::string, std::string> REWARDS_DICTIONARY = {
        {"coins", "tooltip/coins"},         {"lives", "tooltip/lives"},
        {"booster1", "tooltip/booster1"},   {"booster2", "tooltip/booster2"},
        {"booster3", "tooltip/booster3"},   {"booster4", "tooltip/booster4"},
        {"areaBomb", "tooltip/areaBomb"},   {"stripes", "tooltip/stripes"},
        {"colorBomb", "tooltip/colorBomb"}, {"movesBonus", "tooltip/movesBonus"},
    };
    auto found = REWARDS_DICTIONARY.find(iconName);
    return found == REWARDS_DICTIONARY.end() ? std::string() : found->second;
}

// A coins or lives key makes an entry even when its amount is 0. A helper without a text name is
// skipped, while one without an amount is kept with 0.
std::vector<RewardHolder::Entry> RewardHolder::entriesOf(const platform::Value& reward) {
    std::vector<Entry> entries;
    if (!reward.is_object())
        return entries;
    // This order is the order of the holders in the row, whatever the order of the keys in the
    // data.
    for (const char* name : {"coins", "lives"})
        if (auto found = reward.find(name); found != reward.end())
            entries.push_back({name, wholeNumber(*found)});
    auto helpers = reward.find("helpers");
    if (helpers == reward.end() || !helpers->is_array())
        return entries;
    for (const platform::Value& helper : *helpers)
        if (helper.is_object() && helper.contains("helper") && helper["helper"].is_string())
            entries.push_back({helper["helper"].get<std::string>(),
                               wholeNumber(helper.value("amount", platform::Value()))});
    return entries;
}

std::string RewardHolder::amountText(const Entry& entry) {
    if (entry.iconName == LIVES)
        return StringUtil::formatTime(entry.amount, StringUtil::LIVES_FORMAT);
    return std::to_string(entry.amount);
}

RewardHolder::RewardHolder(const Entry& entry) : _entry(entry) {
    _support = PanelParts::image(*this, SUPPORT_TEXTURE, key("support"), WHO);
    const std::string texture = iconTexture(entry.iconName);
    // A name outside the dictionary is tried as a texture name itself. If that finds nothing
    // either, icon() stays null and the amount is still written.
    if (platform::TexturePtr picture = PanelParts::texture(texture.empty() ? entry.iconName : texture, WHO)) {
        _icon = std::make_shared<platform::Image>(picture);
        PanelParts::fitInto(*_icon, LayoutManager::askRectangle(key("icon")), true);
        addChild(_icon);
    }
    _txtAmount = PanelParts::text(*this, key("txtAmount"), amountText(entry));
    setTouchable(false);
}

std::shared_ptr<platform::Sprite> RewardHolder::row(const std::vector<Entry>& entries, float spacing) {
    auto row = std::make_shared<platform::Sprite>();
    const float count = static_cast<float>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto holder = std::make_shared<RewardHolder>(entries[i]);
        // Measured in the holder's own coordinates after its children are added, so the pivot
        // falls on the middle of what it really shows.
        const platform::Rectangle bounds = holder->getBounds(holder.get());
        holder->setPivotX(bounds.x + bounds.width / 2);
        holder->setPivotY(bounds.y + bounds.height / 2);
        // Three entries 100 apart stand at -100, 0 and 100; two stand at -50 and 50.
        holder->setX((static_cast<float>(i) - count / 2) * spacing + spacing / 2);
        row->addChild(holder);
    }
    row->setTouchable(false);
    return row;
}

}  // namespace dromly
