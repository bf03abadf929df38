/*
 * Feeds scripted taps into a run and reports on standard error what the run shows. The injected
 * taps go through the stage's touch processor, and the touch trace listens on the same stage. The
 * two logs are called with a frame number and compare the present state with what they kept from
 * earlier calls, so they need to be called frame by frame. Pictures are written on the frames
 * asked for, each preceded by a description gathered from the game context, the display tree and
 * the overlays.
 */
#include "RunSupport.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <typeinfo>
#include <vector>

#include "core/events/ScreenEvent.h"
#include "core/managers/PopUpManager.h"
#include "core/managers/ScreensManager.h"
#include "core/ui/Panel.h"
#include "platform/device/Device.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/EventListener.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/TouchPhase.h"
#include "platform/render/GameWindow.h"
#include "single/Context.h"
#include "single/model/TutorialsModel.h"

namespace dromly {

namespace {

// Shared by the scripted taps, so that a release is matched to the press before it as one and the
// same finger.
constexpr int TAP_TOUCH_ID = 0;

// A display object or panel by its class's own name ("LevelEndPanel").
template <typename T>
std::string className(const T& object) {
    // For a polymorphic object passed by reference, typeid gives the class it really has and not
    // the declared one, so a panel held as a Panel still reports its own name.
    const char* mangled = typeid(object).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. When it
    // fails, the raw mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    std::string name = status == 0 && readable ? readable.get() : mangled;
    // Keeps what follows the last scope mark: "dromly::LevelEndPanel" becomes "LevelEndPanel".
    const auto scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

// "screen mapScreen, panels LevelEndPanel" (and ", tutorial ID" while a
// tutorial step is on screen): what a picture shows, for a
// scripted run's reader.
std::string shownOnStage() {
    // The managers are reached through the context, so they are asked only once it exists.
    if (!Context::hasInstance())
        return "no game";
    std::string shown = "screen " + Context::screensManager().currentScreenName() + ", panels";
    const auto& panels = Context::popUpManager().panels();
    if (panels.empty())
        shown += " none";
    // A space comes before the first name and a comma before the others, as in "panels A,B".
    for (std::size_t i = 0; i < panels.size(); ++i)
        shown += (i == 0 ? " " : ",") + className(*panels[i]);
    // The overlay of a tutorial step stands apart from the panels.
    if (const TutorialVO* step = Context::tutorialsModel().getCurrentTutorial())
        shown += ", tutorial " + step->id;
    return shown;
}

// Every drawn leaf of the tree: visible, not fully transparent, and so are
// its parents.
void visitDrawn(const platform::DisplayObject& object,
                const std::function<void(const platform::DisplayObject&)>& visit) {
    // Returning here prunes the whole subtree, which is how a hidden parent hides its children
    // without each child checking its ancestors.
    if (!object.visible() || object.alpha() <= 0)
        return;
    // A container is walked but not passed to the visitor itself, so an empty one yields nothing.
    if (const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&object)) {
        for (const platform::DisplayObjectPtr& child : container->children())
            visitDrawn(*child, visit);
        return;
    }
    visit(object);
}

// Keeps a text of several lines on a single line of the log; each break becomes one space, so
// "\r\n" leaves two.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// The texts a picture shows, and whatever smaller than the stage's width
// sits at its very top-left corner, where a piece that was never laid out
// ends up.
void describeStage(const platform::Stage& stage) {
    const platform::Rectangle seen{0, 0, static_cast<float>(stage.stageWidth()),
                                   static_cast<float>(stage.stageHeight())};
    std::string texts, corner;
    visitDrawn(stage, [&](const platform::DisplayObject& object) {
        const platform::Rectangle bounds = object.getBounds(nullptr);
        const auto* field = dynamic_cast<const platform::TextField*>(&object);
        // A field that is empty or lies wholly outside the stage is left out, since the picture
        // does not show its text.
        if (field && !field->text().empty() && bounds.intersects(seen))
            texts += " \"" + oneLine(field->text()) + "\"";
        // Half a point of tolerance absorbs rounding in the position. The width limit keeps out
        // backgrounds and other wide pieces that belong at the corner: on a stage 480 wide, only
        // pieces narrower than 432 are listed. Pieces with no width are skipped as well.
        if (std::abs(bounds.x) < 0.5f && std::abs(bounds.y) < 0.5f && bounds.width > 0 &&
            bounds.width < seen.width * 0.9f)
            corner += " " + className(object) + (field ? " \"" + oneLine(field->text()) + "\"" : "");
    });
    std::cerr << "dromly:   texts" << (texts.empty() ? " none" : texts) << "\n";
    std::cerr << "dromly:   at the top-left corner" << (corner.empty() ? " nothing" : corner) << "\n";
}

// What the runtime draws above the game (an advert playing, say).
void describeOverlays(const platform::NativeStage* natives) {
    // Without a native stage the line still appears and says "nothing". An overlay that has no
    // content is not named.
    std::string shown;
    if (natives)
        for (const platform::NativeOverlayPtr& overlay : natives->children())
            if (overlay->content())
                shown += " " + overlay->name();
    std::cerr << "dromly:   above the stage" << (shown.empty() ? " nothing" : shown) << "\n";
}

}  // namespace

std::unique_ptr<platform::NativeStage> makeNativeStage(platform::Device& device, int width, int height) {
    auto nativeStage = std::make_unique<platform::NativeStage>(width, height);
    platform::DeviceFacts facts = device.facts();
    // The full-screen size is set only when both dimensions are known; otherwise the native stage
    // keeps the one it was built with.
    if (facts.screenWidthPixels > 0 && facts.screenHeightPixels > 0)
        nativeStage->setFullScreenSize(facts.screenWidthPixels, facts.screenHeightPixels);
    return nativeStage;
}

// The listener keeps a plain pointer to the stage it is registered on, and its own copy of
// `frameCount`. That function is called when a touch arrives, not here, so whatever it refers to
// must outlive the listener.
void traceTouches(platform::Stage& stage, std::function<long()> frameCount) {
    platform::Stage* traced = &stage;
    stage.addEventListener(
        platform::TouchEvent::TOUCH, platform::EventListener([traced, frameCount](platform::Event& event) {
            auto* touch = dynamic_cast<platform::TouchEvent*>(&event);
            // Only the event as delivered to the traced stage is reported.
            if (!touch || event.currentTarget() != traced)
                return;
            for (const platform::Touch& t : touch->touches()) {
                // Moves and other phases between press and release are passed over, which leaves
                // two lines for a plain tap.
                if (t.phase() != platform::TouchPhase::Began && t.phase() != platform::TouchPhase::Ended)
                    continue;
                std::cerr << "dromly: touch "
                          << (t.phase() == platform::TouchPhase::Began ? "began" : "ended") << " at "
                          << t.globalX() << "," << t.globalY() << " on frame " << frameCount() << "\n";
            }
        }));
}

void PanelMotionLog::frame(long number) {
    if (!Context::hasInstance())
        return;
    // The map is rebuilt from the panels open now, so the track of a closed panel is dropped. A
    // panel that later opens at the same address then starts afresh instead of inheriting a
    // settled track. The pointers serve as keys only and are never dereferenced.
    std::map<const void*, Track> open;
    for (const std::shared_ptr<Panel>& panel : Context::popUpManager().panels()) {
        auto known = _tracks.find(panel.get());
        Track track = known == _tracks.end() ? Track{} : std::move(known->second);
        // A hidden panel keeps its track but gains no position, so its way in is recorded from the
        // first frame it is seen. Once settled, it is not followed again while it stays open.
        if (panel->visible() && !track.settled)
            follow(track, *panel, number);
        open.emplace(panel.get(), std::move(track));
    }
    _tracks = std::move(open);
}

void PanelMotionLog::follow(Track& track, const Panel& panel, long number) {
    const float x = panel.x(), y = panel.y();
    // Either coordinate changing counts as movement. With x at -760, -402, -80, 12 and 12 again,
    // the first four calls each store a position and the fifth finds the panel at rest. The empty
    // check comes first because back() needs an element.
    if (track.xs.empty() || x != track.xs.back() || y != track.ys.back()) {
        track.xs.push_back(x);
        track.ys.push_back(y);
        return;
    }
    track.settled = true;
    // A single stored position means the panel never moved from where it was first seen, so it
    // settles without a line.
    if (track.xs.size() < 2)
        return;
    // The number is that of the first frame on which the panel stood still, one call after its
    // last movement.
    std::cerr << "dromly: frame " << number << " panel " << className(panel) << " came in along x";
    for (float at : track.xs)
        std::cerr << " " << std::lround(at);
    std::cerr << " (y";
    for (float at : track.ys)
        std::cerr << " " << std::lround(at);
    std::cerr << ")\n";
}

void ShownLog::frame(long number) {
    // Runs before the early return below, because a panel can still be moving while the screen and
    // the panel names stay the same.
    _motion.frame(number);
    std::string shown = shownOnStage();
    // `_last` starts empty and the description never is, so the first call writes a line.
    if (shown == _last)
        return;
    std::cerr << "dromly: frame " << number << " shows " << shown << "\n";
    _last = std::move(shown);
}

void reportStage(const platform::Stage& stage, int windowWidth, int windowHeight) {
    std::cerr << "dromly: stage " << stage.stageWidth() << "x" << stage.stageHeight() << " in a "
              << windowWidth << "x" << windowHeight << " window\n";
}

// This only turns the flag off. The flag is static, so it stays off for later games in the same
// process unless something else sets it.
void switchTutorials(const Options& options) {
    if (options.noTutorials || !options.boardTaps.empty())
        TutorialsModel::TUTORIALS_ENABLED = false;
}

void injectTaps(const Options& options, long frame, platform::Stage& stage) {
    for (const auto& tap : options.taps) {
        // The press is queued before the release, which matters for a tap with no hold, where both
        // fall on one frame. A tap on frame 10 held for 3 frames is pressed on 10 and released on
        // 13. Frames are matched exactly, so this must be called once for each frame: a skipped
        // one loses its taps and a repeated one doubles them.
        if (tap.frame == frame)
            stage.touchProcessor().enqueue(TAP_TOUCH_ID, platform::TouchPhase::Began, tap.x, tap.y);
        if (tap.frame + tap.holdFrames == frame)
            stage.touchProcessor().enqueue(TAP_TOUCH_ID, platform::TouchPhase::Ended, tap.x, tap.y);
    }
}

bool writeScreenshot(const std::shared_ptr<platform::Stage>& stage, const std::string& path,
                     const platform::NativeStage* natives) {
    std::string error;
    if (platform::GameWindow::screenshot(stage, path, error, natives))
        return true;
    std::cerr << "dromly: no screenshot: " << error << "\n";
    return false;
}

bool writeShotsOfFrame(const Options& options, long frame, const std::shared_ptr<platform::Stage>& stage,
                       const platform::NativeStage* natives) {
    bool written = true;
    for (const Options::Shot& shot : options.shots) {
        if (shot.frame != frame)
            continue;
        // Written before the picture is attempted, so the log says what was on screen even when
        // the file fails.
        std::cerr << "dromly: screenshot " << shot.path << " on frame " << frame << ": " << shownOnStage()
                  << "\n";
        describeStage(*stage);
        describeOverlays(natives);
        // The write stands first in the condition so that it still happens after an earlier
        // failure; with `written` first, one failed picture would stop the rest. With no shot on
        // this frame the result is true.
        written = writeScreenshot(stage, shot.path, natives) && written;
    }
    return written;
}

}  // namespace dromly
