#pragma once

#include <optional>
#include <string>

namespace dromly {

// The tutorials, which were seen, and which is on screen.
class TutorialsModel {
public:
    // Tutorials load and trigger only while this is on.
    static inline bool TUTORIALS_ENABLED = false;

    TutorialsModel() = default;
    TutorialsModel(const TutorialsModel&) = delete;
    TutorialsModel& operator=(const TutorialsModel&) = delete;

    // A tutorial step is on screen; with an id, that tutorial's.
    bool isTutorialDisplayed(const std::optional<std::string>& id = std::nullopt) const {
        return _displayedTutorial && (!id || *id == *_displayedTutorial);
    }

private:
    // The tutorial on screen, if any.
    std::optional<std::string> _displayedTutorial;
};

}  // namespace dromly
