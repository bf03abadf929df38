#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Event;
struct Point;
}  // namespace platform

namespace dromly {

// The level's targets with a done-of-total count and a tick for each: the
// goals of a "tasks" level (those of a colour have the goals bar alone), the
// jelly of a "jelly" level, the bosses of a "boss" level; a "score" or
// "time" level shows its target score. What the board clears flies to its
// entry. Built by the game screen only when its switch is on.
class TasksBar : public platform::Sprite {
public:
    static constexpr double TICK_POP_SECONDS = 0.5;
    static constexpr double TASK_FLIGHT_SECONDS = 1;
    static constexpr double TASK_FLIGHT_CURVATURE = 0.2;
    static constexpr double ARRIVAL_CHECK_SECONDS = 0.25;

    TasksBar();
    ~TasksBar() override;

    std::size_t entries() const { return _tasksTexts.size(); }
    platform::TextField* countText(std::size_t entry) const;
    platform::Image* check(std::size_t entry) const;
    platform::TextField* lblTarget() const { return _lblTarget.get(); }
    platform::TextField* txtTarget() const { return _txtTarget.get(); }

    void dispose() override;

private:
    struct Count {
        int32_t done = 0;
        int32_t total = 0;
        bool complete = false;
    };

    void build();
    void clear();
    void listen(bool add);
    std::string key(const std::string& name) const;
    void addTarget();
    void addEntries();
    void addEntry(const std::string& icon, const std::string& tooltip, const std::string& taskKey);
    void placeSupport();

    void onTasksUpdate(platform::Event& event);
    void onRemoveCollectable(platform::Event& event);
    void onRemoveJelly(platform::Event& event);
    void onKillBoss(platform::Event& event);
    void onResize(platform::Event& event);

    // The picture, centred on the stage point, flies to the entry's icon and
    // is removed on landing, after which the counts are refreshed.
    void fly(const platform::ImagePtr& picture, const platform::Point& from, std::size_t entry, double alpha,
             double duration, double curvature, std::function<void()> landed = {});
    void refresh();
    bool goalObjectsOnTheirWay() const;
    Count countOf(std::size_t entry) const;
    void showCount(std::size_t entry, const Count& count);

    std::string _mode;
    std::shared_ptr<platform::DisplayObject> _support;
    std::shared_ptr<platform::Sprite> _tasksGroup;
    std::vector<platform::ImagePtr> _tasksIcons;
    std::vector<std::shared_ptr<platform::TextField>> _tasksTexts;
    std::vector<platform::ImagePtr> _tasksChecks;
    // Each tick's size when it shows.
    std::vector<float> _checkScales;
    std::map<std::string, platform::ImagePtr> _tasksMap;
    // Of each entry of a "tasks" level, its goal's index among the level's
    // goals; of each goal, its amount when the bar was made.
    std::vector<std::size_t> _taskIndexes;
    std::vector<int32_t> _startAmounts;
    std::shared_ptr<platform::TextField> _lblTarget;
    std::shared_ptr<platform::TextField> _txtTarget;
    int32_t _initialJelly = 0;
    int32_t _initialBosses = 0;
    std::vector<int32_t> _originalCollectables;
    bool _listening = false;
    bool _arrivalCheckPending = false;
    bool _rebuilding = false;
};

}  // namespace dromly
