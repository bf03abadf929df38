#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ui/Button.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/signal/Lifetime.h"

namespace platform {
class Timer;
}  // namespace platform

namespace dromly {

class HighScores;
class Panel;
class ScrollContainer;

// The pieces the level panels and their strips make the same way: pictures,
// texts and buttons taken from the layout, and the row of three stars.
class PanelParts {
public:
    // The texture, or none with the name logged.
    static platform::TexturePtr texture(const std::string& name, const std::string& who);
    // The picture placed by the key and added; none when the texture is missing.
    static platform::ImagePtr image(platform::DisplayObjectContainer& parent, const std::string& texture,
                                    const std::string& layoutKey, const std::string& who);
    // The same, nine-sliced by the grid at "<key>.grid" where the layout has one.
    static platform::DisplayObjectPtr slicedImage(platform::DisplayObjectContainer& parent,
                                                  const std::string& texture, const std::string& layoutKey,
                                                  const std::string& who);
    // The line laid exactly over the letters of the text: an old price struck out.
    static void strikeThrough(platform::DisplayObject& line, const platform::TextField& text);
    // A text field in the style of the key, holding the text, added.
    static std::shared_ptr<platform::TextField> text(platform::DisplayObjectContainer& parent,
                                                     const std::string& styleKey, const std::string& text);
    // A button of the texture, the label in the style of "<key>.label", placed
    // by the key and added.
    static ButtonPtr button(platform::DisplayObjectContainer& parent, const std::string& texture,
                            const std::string& label, const std::string& layoutKey,
                            std::function<void()> action, const std::string& who);
    // The social panels' list seen through the window of the rectangle,
    // placed there, with the thumb cut from "panels/scrollerPointer" by the
    // two region sizes at "ScrollBarPointer".
    static std::shared_ptr<ScrollContainer> scrollList(const platform::Rectangle& window,
                                                       const std::string& who);
    // The part, laid out in the parent's coordinates, moved into the
    // button's content at the same place, so that it follows the button.
    static void carryInto(Button& button, const platform::DisplayObjectPtr& part);
    // The social network's button dressed as everywhere: its logo at the
    // left and the currency picture of `symbolKey` inside it, a little raised.
    static void dressFacebookButton(Button& button, const std::string& symbolKey, const std::string& who);
    // The connect buttons' action: offline, the offline alert and the panel
    // stays; online, the map is rebuilt at its next showing, the login
    // starts and the panel closes.
    static void connectSocialNetwork(Panel& panel);
    // The frame's decorations drawn over everything the panel added since.
    static void raiseDecorations(Panel& panel);
    // A button and the video button beside it, side by side in the middle of
    // the panel's support while the video shows; alone, the button goes back
    // to the place of its layout key.
    static void pairButtons(Button& other, Button& video, const Panel& panel, const std::string& otherKey);
    static constexpr float PAIR_GAP = 5;

    // Scales the picture to fit the rectangle (never enlarging it unless
    // asked) and centres it there.
    static void fitInto(platform::DisplayObject& picture, const platform::Rectangle& holder, bool enlarge,
                        double factor = 1);

    // The star of index 0..2 in a row of three: the middle one is the big
    // one, and stands a little left and up of its place in the row.
    static platform::ImagePtr star(platform::DisplayObjectContainer& row, int index, bool filled,
                                   const std::string& who);
    static std::string starTexture(int index, bool filled);

    // A panel input's entry as text: a text as it is, a number written out,
    // anything else (or no entry) empty.
    static std::string inputText(const platform::Value& initObj, const char* name);
    // The number at the layout key, or the fallback.
    static double number(const std::string& layoutKey, double fallback);

    // One step of a pop-in: the scale reached and the seconds it takes.
    using ScaleStep = std::pair<double, double>;
    // Made clear and scaled to `startScale` about its centre; after the delay
    // it shows in 0.1 seconds, then passes through the steps one after
    // another and calls back at the end. Lapses with the owner.
    static void popIn(platform::DisplayObject& object, const platform::LifetimeRef& owner, double startScale,
                      double delay, const std::vector<ScaleStep>& steps, std::function<void()> onEnd = {});

    // The friends' strip docked across the stage's bottom; where it would
    // cover the panel's lower edge (a short stage), the panel shrinks into the
    // space above it, centred there.
    static void dockStripClear(Panel& panel, HighScores& strip);
    // The space kept between the panel, the strip and the stage's top.
    static constexpr float STRIP_GAP = 8;

    // The timer of a panel that waits for a service (a store's purchase, a
    // login): started, it calls `onEnd` once after the seconds of the game
    // clock, and lapses with the owner. None for 0 seconds or an unset time:
    // such a wait lasts until its answer.
    static std::shared_ptr<platform::Timer> timeout(double seconds, std::function<void()> onEnd,
                                                    const platform::LifetimeRef& owner);

    // Whole numbers with a comma between every three digits.
    static std::string digits(int64_t number);
};

}  // namespace dromly
