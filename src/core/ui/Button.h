#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/vos/TextStyle.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TouchEvent.h"
#include "platform/tween/Tween.h"
#include "platform/value/Value.h"

namespace dromly {

class Button;
using ButtonPtr = std::shared_ptr<Button>;
using TextStylePtr = std::shared_ptr<TextStyle>;

// The one tappable control: a skin, an optional label and icons in a content
// container whose look follows eight states (up, over, down, disabled, each
// also selected). A completed tap runs the action and then sends "triggered";
// a toggle flips its selection on each tap and sends "change".
class Button : public platform::Sprite {
public:
    using Arguments = std::vector<platform::Value>;
    using Action = std::function<void(const Arguments&)>;
    using RawTouch = std::function<void(platform::TouchEvent&, Button&)>;
    // Plays a sound by id at a volume; the application hands in its sound
    // manager through this at start-up.
    using SoundPlayer = std::function<void(const std::string& soundId, double volume)>;
    // A label style as callers give it: a shared style used as it is, or a
    // plain record laid over DEFAULT_STYLE (layout data answers records).
    using StyleSource = std::variant<std::monostate, TextStylePtr, platform::Value>;

    static inline const std::string UP_STATE = "upState";
    static inline const std::string OVER_STATE = "overState";
    static inline const std::string DOWN_STATE = "downState";
    static inline const std::string DISABLED_STATE = "disabledState";
    static inline const std::string SELECTED_UP_STATE = "selectedUpState";
    static inline const std::string SELECTED_OVER_STATE = "selectedOverState";
    static inline const std::string SELECTED_DOWN_STATE = "selectedDownState";
    static inline const std::string SELECTED_DISABLED_STATE = "selectedDisabledState";

    static inline std::string DEFAULT_SOUND = "buttonSound";
    static inline SoundPlayer DEFAULT_SOUNDS_MANAGER;
    // How far (stage units) a press may wander outside the button and still
    // complete.
    static inline double MAX_DRAG_DIST = 50;
    static inline platform::Value DEFAULT_STYLE = {
        {"font", "Times New Roman"}, {"size", 14}, {"color", 0}, {"bold", true}};
    // Effect records: `vars` (display properties tweened on the content),
    // `duration` (seconds; none or 0 sets them at once), `brightness` and
    // `saturation` (-1..1; saturation only without brightness). Plain values:
    // a caller that wants a variant copies and changes its copy.
    static inline platform::Value DEFAULT_EFFECT = {
        {"up", {{"vars", {{"x", 0}, {"y", 0}, {"scaleX", 1}, {"scaleY", 1}, {"alpha", 1}}}}},
        {"over", {{"brightness", 0.1}}},
        {"down", {{"brightness", 0.1}, {"vars", {{"y", 1}}}}},
        {"disabled", {{"vars", {{"alpha", 0.5}}}}}};

    explicit Button(platform::TexturePtr skin = nullptr, std::optional<std::string> label = std::nullopt);
    ~Button() override = default;

    // `effects`: null for DEFAULT_EFFECT, a list (up, over, down, disabled) or
    // a record with those keys; a missing entry leaves that state without one.
    static ButtonPtr createButton(platform::TexturePtr skin, Action action = {},
                                  std::optional<std::string> label = std::nullopt,
                                  const StyleSource& labelStyle = {},
                                  const platform::Value& effects = nullptr);
    static ButtonPtr createToggleButton(platform::TexturePtr normalSkin, platform::TexturePtr selectedSkin,
                                        Action action = {}, std::optional<std::string> label = std::nullopt,
                                        const StyleSource& labelStyle = {},
                                        std::optional<std::string> selectedLabel = std::nullopt,
                                        const StyleSource& selectedLabelStyle = {},
                                        const platform::Value& effects = nullptr);
    // Skins and styles for up, over, down and disabled, by position or by
    // key; every one of the four is set (missing ones as none / default).
    using SkinList = std::vector<platform::TexturePtr>;
    using SkinRecord = std::map<std::string, platform::TexturePtr>;
    using StyleList = std::vector<StyleSource>;
    using StyleRecord = std::map<std::string, StyleSource>;
    static ButtonPtr createStatesButton(
        const std::variant<SkinList, SkinRecord>& skins, Action action = {},
        std::optional<std::string> label = std::nullopt,
        const std::optional<std::variant<StyleList, StyleRecord>>& labelStyles = std::nullopt);
    // An icon in the content container, on top of skin and label, so that
    // it takes part in the effects. `fit` (0: off) scales it to that
    // fraction of the content.
    static platform::ImagePtr addIcon(Button& button, platform::TexturePtr icon,
                                      const std::string& align = "alignLeft-alignMiddle",
                                      std::optional<platform::Point> offset = std::nullopt, double fit = 0);
    // An invisible rectangle (in the button's units, from its top-left
    // corner) in the content container, so that the button also answers
    // touches around its picture.
    static void addTouchArea(Button& button, const platform::Rectangle& area);
    // A style for a label: shared ones unchanged, records over DEFAULT_STYLE.
    static TextStylePtr toStyle(const StyleSource& source);

    const platform::TexturePtr& upSkin() const { return skin(UP_STATE); }
    void setUpSkin(platform::TexturePtr t) { setSkin(UP_STATE, std::move(t)); }
    const platform::TexturePtr& overSkin() const { return skin(OVER_STATE); }
    void setOverSkin(platform::TexturePtr t) { setSkin(OVER_STATE, std::move(t)); }
    const platform::TexturePtr& downSkin() const { return skin(DOWN_STATE); }
    void setDownSkin(platform::TexturePtr t) { setSkin(DOWN_STATE, std::move(t)); }
    const platform::TexturePtr& disabledSkin() const { return skin(DISABLED_STATE); }
    void setDisabledSkin(platform::TexturePtr t) { setSkin(DISABLED_STATE, std::move(t)); }
    const platform::TexturePtr& selectedUpSkin() const { return skin(SELECTED_UP_STATE); }
    void setSelectedUpSkin(platform::TexturePtr t) { setSkin(SELECTED_UP_STATE, std::move(t)); }
    const platform::TexturePtr& selectedOverSkin() const { return skin(SELECTED_OVER_STATE); }
    void setSelectedOverSkin(platform::TexturePtr t) { setSkin(SELECTED_OVER_STATE, std::move(t)); }
    const platform::TexturePtr& selectedDownSkin() const { return skin(SELECTED_DOWN_STATE); }
    void setSelectedDownSkin(platform::TexturePtr t) { setSkin(SELECTED_DOWN_STATE, std::move(t)); }
    const platform::TexturePtr& selectedDisabledSkin() const { return skin(SELECTED_DISABLED_STATE); }
    void setSelectedDisabledSkin(platform::TexturePtr t) { setSkin(SELECTED_DISABLED_STATE, std::move(t)); }
    // Any state by name; unknown names are the up state.
    const platform::TexturePtr& skin(const std::string& state) const;
    void setSkin(const std::string& state, platform::TexturePtr texture);

    const TextStylePtr& upLabelStyle() const { return labelStyle(UP_STATE); }
    void setUpLabelStyle(TextStylePtr s) { setLabelStyle(UP_STATE, std::move(s)); }
    const TextStylePtr& overLabelStyle() const { return labelStyle(OVER_STATE); }
    void setOverLabelStyle(TextStylePtr s) { setLabelStyle(OVER_STATE, std::move(s)); }
    const TextStylePtr& downLabelStyle() const { return labelStyle(DOWN_STATE); }
    void setDownLabelStyle(TextStylePtr s) { setLabelStyle(DOWN_STATE, std::move(s)); }
    const TextStylePtr& disabledLabelStyle() const { return labelStyle(DISABLED_STATE); }
    void setDisabledLabelStyle(TextStylePtr s) { setLabelStyle(DISABLED_STATE, std::move(s)); }
    const TextStylePtr& selectedUpLabelStyle() const { return labelStyle(SELECTED_UP_STATE); }
    void setSelectedUpLabelStyle(TextStylePtr s) { setLabelStyle(SELECTED_UP_STATE, std::move(s)); }
    const TextStylePtr& selectedOverLabelStyle() const { return labelStyle(SELECTED_OVER_STATE); }
    void setSelectedOverLabelStyle(TextStylePtr s) { setLabelStyle(SELECTED_OVER_STATE, std::move(s)); }
    const TextStylePtr& selectedDownLabelStyle() const { return labelStyle(SELECTED_DOWN_STATE); }
    void setSelectedDownLabelStyle(TextStylePtr s) { setLabelStyle(SELECTED_DOWN_STATE, std::move(s)); }
    const TextStylePtr& selectedDisabledLabelStyle() const { return labelStyle(SELECTED_DISABLED_STATE); }
    void setSelectedDisabledLabelStyle(TextStylePtr s) {
        setLabelStyle(SELECTED_DISABLED_STATE, std::move(s));
    }
    const TextStylePtr& labelStyle(const std::string& state) const;
    void setLabelStyle(const std::string& state, TextStylePtr style);

    // Null: no effect of its own (the up effect stands in).
    const platform::Value& upEffect() const { return effect(UP_STATE); }
    void setUpEffect(platform::Value e) { setEffect(UP_STATE, std::move(e)); }
    const platform::Value& overEffect() const { return effect(OVER_STATE); }
    void setOverEffect(platform::Value e) { setEffect(OVER_STATE, std::move(e)); }
    const platform::Value& downEffect() const { return effect(DOWN_STATE); }
    void setDownEffect(platform::Value e) { setEffect(DOWN_STATE, std::move(e)); }
    const platform::Value& disabledEffect() const { return effect(DISABLED_STATE); }
    void setDisabledEffect(platform::Value e) { setEffect(DISABLED_STATE, std::move(e)); }
    // Only the four basic states carry effects; others read as none.
    const platform::Value& effect(const std::string& state) const;
    void setEffect(const std::string& state, platform::Value effect);

    const std::optional<std::string>& label() const { return _label; }
    void setLabel(std::optional<std::string> text);
    // Kept, not shown: the label shown is always `label`.
    const std::optional<std::string>& selectedLabel() const { return _selectedLabel; }
    void setSelectedLabel(std::optional<std::string> text);

    const Action& action() const { return _action; }
    void setAction(Action action) { _action = std::move(action); }
    const Arguments& actionParams() const { return _actionParams; }
    void setActionParams(Arguments params) { _actionParams = std::move(params); }
    const RawTouch& rawTouch() const { return _rawTouch; }
    void setRawTouch(RawTouch call) { _rawTouch = std::move(call); }
    const std::string& sound() const { return _sound; }
    void setSound(std::string id) { _sound = std::move(id); }
    const SoundPlayer& soundManager() const { return _soundManager; }
    void setSoundManager(SoundPlayer player) { _soundManager = std::move(player); }
    double volume() const { return _volume; }
    void setVolume(double v) { _volume = v; }
    bool keepDownOnRollOut() const { return _keepDownOnRollOut; }
    void setKeepDownOnRollOut(bool v) { _keepDownOnRollOut = v; }
    const platform::Value& data() const { return _data; }
    void setData(platform::Value v) { _data = std::move(v); }
    bool isToggle() const { return _isToggle; }
    void setIsToggle(bool v) { _isToggle = v; }

    const std::shared_ptr<platform::Sprite>& container() const { return _container; }
    // The skin image (an Image, or a Scale9Image after resize), none before a skin.
    const platform::DisplayObjectPtr& support() const { return _support; }
    const std::shared_ptr<platform::TextField>& labelField() const { return _labelField; }
    // Empty until the first state change.
    const std::string& currentState() const { return _currentState; }

    bool isEnabled() const { return _isEnabled; }
    void setIsEnabled(bool enabled);
    bool isSelected() const { return _isSelected; }
    // Toggles only; sends "change" when the value is new.
    void setIsSelected(bool selected);
    // The same without "change".
    void setSelected(bool selected);

    // Whole units (fractions cut); the skin becomes a nine-slice image of
    // that size when a slice rectangle is given.
    void resize(double width, double height, std::optional<platform::Rectangle> sliceRect);
    void highlight(int times = 3, double duration = 0.2, bool size = true, bool brightness = true);

    // No state: the current one; unknown names: the up state.
    void changeState(const std::string& state = {});
    void updateLabel(const std::string& state);
    void applyEffect(const std::string& state);

    void dispose() override;

    static const std::string& knownState(const std::string& state);

private:
    void onTouch(platform::TouchEvent& event);
    void handleNormal(platform::TouchPhase phase, const platform::Touch& touch);
    void handleToggle(platform::TouchPhase phase, const platform::Touch& touch);
    void complete();
    void playClickSound();
    bool isOutsideDragArea(const platform::Touch& touch) const;
    // Whether a skin image was made.
    bool showSkin(const std::string& state);
    bool canDrawLabel(const TextStyle* style) const;
    void applyVars(const platform::Value& vars, double duration);
    void setFilterTo(double brightness, double saturation);
    void showHighlight();
    const std::string& upOrSelectedUp() const { return _isSelected ? SELECTED_UP_STATE : UP_STATE; }

    std::shared_ptr<platform::Sprite> _container = std::make_shared<platform::Sprite>();
    platform::DisplayObjectPtr _support;
    platform::TexturePtr _shownTexture;
    std::shared_ptr<platform::TextField> _labelField;
    std::map<std::string, platform::TexturePtr, std::less<>> _skins;
    std::map<std::string, TextStylePtr, std::less<>> _labelStyles;
    std::map<std::string, platform::Value, std::less<>> _effects;
    std::optional<std::string> _label;
    std::optional<std::string> _selectedLabel;
    Action _action;
    Arguments _actionParams;
    RawTouch _rawTouch;
    std::optional<platform::Rectangle> _sliceRect;
    std::optional<int> _width;
    std::optional<int> _height;
    std::string _sound = DEFAULT_SOUND;
    SoundPlayer _soundManager = DEFAULT_SOUNDS_MANAGER;
    double _volume = 1;
    platform::Value _data;
    bool _isEnabled = true;
    bool _isToggle = false;
    bool _isSelected = false;
    bool _keepDownOnRollOut = false;
    std::string _currentState;
    platform::ColorMatrixFilterPtr _filter = std::make_shared<platform::ColorMatrixFilter>();
    // The brightness the highlight pulse tweens; shared so the pulse's
    // property never outlives it.
    std::shared_ptr<double> _highlight = std::make_shared<double>(0);
    std::shared_ptr<platform::Tween> _brightnessPulse;
    std::shared_ptr<platform::Tween> _sizePulse;
};

}  // namespace dromly
