#pragma once

#include <memory>
#include <string>

#include "core/ui/Alert.h"
#include "core/ui/Button.h"

namespace dromly {

// The frame the system's own alerts share: the snowy support
// "panels/alertSupport" stretched by "<Class>.support.grid" and placed by
// "<Class>.support", the title and message in "<Class>.titleStyle" and
// "<Class>.messageStyle", and buttons placed by their layout keys with their
// labels in the style of that key followed by ".label". An alert leaves only
// through its own buttons.
class SystemAlert : public Alert {
public:
    static inline const std::string SUPPORT_TEXTURE = "panels/alertSupport";

    const std::string& layoutName() const { return _layoutName; }

protected:
    explicit SystemAlert(std::string layoutName);

    // The support, first, so that everything else lies on it; the title and
    // message styles for the base's texts.
    void createFrame(const std::string& supportTexture = SUPPORT_TEXTURE);
    // A button of the texture with the label (already in the player's
    // language), placed by the layout key.
    std::shared_ptr<Button> addButton(const std::string& texture, const std::string& label,
                                      const std::string& layoutKey, std::function<void()> action);
    // The picture at "<Class>.icon".
    void setIcon(const std::string& texture);
    std::string key(const std::string& part) const { return _layoutName + "." + part; }
    static std::string lang(const std::string& key);

private:
    std::string _layoutName;
};

}  // namespace dromly
