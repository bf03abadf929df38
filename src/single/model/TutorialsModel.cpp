#include "single/model/TutorialsModel.h"

namespace dromly {

void TutorialsModel::loadTutorials(const platform::Value& entries) {
    _tutorials.clear();
    if (!entries.is_array())
        return;
    for (const platform::Value& entry : entries) {
        if (entry.is_object() && entry.value("id", platform::Value()).is_string())
            _tutorials.push_back(entry);
    }
}

std::vector<platform::Value> TutorialsModel::getTutorialsByLevel(int32_t levelNo) const {
    const std::string prefix = "level" + std::to_string(levelNo) + "_";
    std::vector<platform::Value> found;
    for (const platform::Value& tutorial : _tutorials) {
        if (tutorial["id"].get<std::string>().starts_with(prefix))
            found.push_back(tutorial);
    }
    return found;
}

}  // namespace dromly
