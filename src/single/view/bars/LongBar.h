#pragma once

#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"

namespace dromly {

class Button;

// The strip across the top of a level, two stage widths long: the goals page
// (moves, goals, score dial) and, one stage width to the right, the boosters
// page. Its two buttons slide it from one page to the other.
class LongBar : public platform::Sprite {
public:
    static inline double SLIDE_TIME = 1;

    LongBar();

    void clickShowHelpersButton();
    void clickShowGoalsButton();
    // The boosters page at once, without a slide and without closing a
    // tutorial step.
    void showHelpersPage();
    // x 0 on the goals page, minus the stage width on the boosters page.
    const platform::Point& currentPosition() const { return _currentPosition; }
    // Both panels and buttons where the layout and the stage width put them.
    void layout();

    Button* buttonShowHelpers() const { return _buttonShowHelpers.get(); }
    Button* buttonShowGoals() const { return _buttonShowGoals.get(); }

    void dispose() override;

private:
    static void closeTutorial();
    void slideTo(float x, bool recordAtStart);

    std::shared_ptr<platform::Image> _panel1;
    std::shared_ptr<platform::Image> _panel2;
    std::shared_ptr<Button> _buttonShowHelpers;
    std::shared_ptr<Button> _buttonShowGoals;
    platform::Point _currentPosition{0, 0};
};

}  // namespace dromly
