#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
}

namespace dromly {

class LinearProgress;

// The score dial of a level: its hand climbs with the score towards the
// three star thresholds of the level, each star lights up (with a pulse and
// a chime) as the score passes it, and the score stands beside the dial and
// in its tooltip.
class StarsBar : public platform::Sprite {
public:
    static inline double ROTATION_START = 120;
    static inline double ROTATION_STEP = 1.2;
    // Where the hand's picture turns about.
    static inline platform::Point DIAL_PIVOT{28, 23};
    static inline double PULSE_SCALE = 1.3;
    static inline double PULSE_TIME = 0.2;

    StarsBar();
    ~StarsBar() override;

    int32_t currentStars() const { return _currentStars; }
    // In degrees.
    double dialRotation() const;
    bool isStarBright(int32_t star) const;
    platform::Image* brightStar(int32_t star) const { return _brightStars.at(std::size_t(star - 1)).get(); }
    platform::TextField* txtScore() const { return _txtScore.get(); }
    platform::Image* background() const { return _background.get(); }
    // The hand's picture; none when the atlas lacks it.
    platform::Image* dial() const { return _dial.get(); }

    // The progress units for a score against the thresholds, with that many
    // stars reached.
    static double progressFor(int32_t stars, double score, double t1, double t2, double t3);

    void dispose() override;

private:
    void listen(bool add);
    void onStartGame(platform::Event& event);
    void onScoreUpdate(platform::Event& event);
    void reset();
    void updateStars(int32_t score, int32_t t1, int32_t t2, int32_t t3);
    void lightStar(int32_t star, bool pulse);
    void updateTooltip();

    std::shared_ptr<platform::Image> _background;
    std::shared_ptr<platform::Image> _dial;
    std::array<std::shared_ptr<LinearProgress>, 3> _slots;
    std::array<std::shared_ptr<platform::Image>, 3> _brightStars;
    std::shared_ptr<platform::TextField> _txtScore;
    int32_t _currentStars = 0;
    int32_t _level = 0;
};

}  // namespace dromly
