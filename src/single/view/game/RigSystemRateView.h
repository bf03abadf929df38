#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
}

namespace dromly {

// The difficulty system's rate panel: the spawn rate of each cube colour,
// red to purple, in a narrow column and, beside it, the figures behind the
// attempt's mode. It follows the statistics panel: "rigRatesUpdate" comes
// from there after each update, only with the debug switch on.
class RigSystemRateView : public platform::Sprite {
public:
    static constexpr float RATE_WIDTH = 74;
    static constexpr float STATS_WIDTH = 164;
    static constexpr float LINE_HEIGHT = 26;
    static constexpr float STATS_LINE_HEIGHT = 19;
    static constexpr float FONT_SIZE = 20;
    static constexpr float STATS_FONT_SIZE = 15;

    RigSystemRateView();
    ~RigSystemRateView() override;

    // The five rate fields, red to purple.
    std::vector<std::string> rateTexts() const;
    // The mode figures' block.
    std::string modeText() const;
    // The fields := the rates in force and the figures of the mode chosen.
    void showFigures();
    void dispose() override;

private:
    void listen(bool add);
    void onRigRatesUpdate(platform::Event& event);

    bool _listening = false;
    std::shared_ptr<platform::Quad> _background;
    std::vector<std::shared_ptr<platform::TextField>> _rates;
    std::shared_ptr<platform::TextField> _modeStats;
};

}  // namespace dromly
