#pragma once

namespace dromly {

// The tutorials, which were seen, and which is on screen.
class TutorialsModel {
public:
    // Tutorials load and trigger only while this is on.
    static inline bool TUTORIALS_ENABLED = false;

    TutorialsModel() = default;
    TutorialsModel(const TutorialsModel&) = delete;
    TutorialsModel& operator=(const TutorialsModel&) = delete;
};

}  // namespace dromly
