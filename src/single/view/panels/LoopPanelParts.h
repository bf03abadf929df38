#pragma once

#include <memory>
#include <string>

#include "platform/anim/GAFClip.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

namespace dromly {

class HighScores;
class Panel;
class ThermometerEGL;

// What the end-game loop's start and end panels change on the campaign's:
// the loop's picture in place of the level's, no friends' strip, the
// thermometer hung under the support and the title counting positions.
class LoopPanelParts {
public:
    static inline const std::string BUNDLE = "egl";
    static inline const std::string PICTURES_CLIP = "panel_pics";
    // The frames of the loop's picture, from 1.
    static constexpr int START_PICTURE = 1;
    static constexpr int COMPLETE_PICTURE = 2;
    static constexpr int FAILED_PICTURE = 3;

    // Hides the strip (moved to x 0, out of the panel) and the picture, and puts the loop's
    // picture clip, showing the frame, where the picture was; none when the
    // bundle lacks it.
    static std::shared_ptr<platform::GAFClip> replacePicture(Panel& panel, HighScores* strip,
                                                             platform::Image* picture, int frame);
    // A thermometer under the panel's support, left edges aligned.
    static std::shared_ptr<ThermometerEGL> hangThermometer(Panel& panel);
    // Moves a panel fitted to the stage back inside it where placing it on
    // whole units left a fraction of it over an edge.
    static void keepOnTheStage(Panel& panel);
    // The title: the text of the key with the position and the set's size.
    static void writeTitle(platform::TextField* title, const std::string& key, int32_t position);
};

}  // namespace dromly
