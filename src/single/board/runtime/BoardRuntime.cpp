#include "single/board/runtime/BoardRuntime.h"

#include "core/managers/AssetsManager.h"
#include "core/utils/LogUtil.h"
#include "core/utils/MathUtil.h"
#include "platform/display/EventDispatcher.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/board/runtime/GafClipPort.h"
#include "single/board/runtime/HeadlessClip.h"

namespace dromly {

platform::Clock& BoardRuntime::clock() {
    return Context::clock();
}

platform::Tweener& BoardRuntime::tweener() {
    return Context::tweener();
}

void BoardRuntime::beginBoard() {
    // Missing clips are reported once per board, so the keys start afresh.
    _reported.clear();
    // The old lifetime ends before it is replaced, even if endBoard was not called.
    _board->end();
    _board = std::make_shared<platform::Lifetime>();
}

void BoardRuntime::endBoard() {
    _board->end();
}

platform::LifetimeRef BoardRuntime::boardLifetime() {
    return _board->ref();
}

std::shared_ptr<platform::Tween> BoardRuntime::delayedCall(double seconds, std::function<void()> call) {
    return tweener().delayedCall(seconds, std::move(call), nullptr, boardLifetime());
}

ClipPortPtr BoardRuntime::bundleClip(const std::string& name, const std::string& bundle) {
    if (auto clip = Context::assetsManager().createGAFAnimation(name, bundle))
        return std::make_shared<GafClipPort>(std::move(clip));
    if (firstReport("clip/" + bundle + "/" + name))
        LogUtil::log("BoardRuntime", "missing clip", bundle, name);
    return nullptr;
}

// Never returns null: without a view, or when the bundle lacks the clip, a HeadlessClip takes its
// place. createStill has no such fallback, so its callers must expect null.
ClipPortPtr BoardRuntime::createClip(const std::string& name, const std::string& bundle) {
    if (HAS_VIEW) {
        if (auto clip = bundleClip(name, bundle))
            return clip;
    }
    return std::make_shared<HeadlessClip>(name);
}

ClipPortPtr BoardRuntime::createStill(const std::string& name, const std::string& bundle) {
    if (!HAS_VIEW)
        return nullptr;
    ClipPortPtr still = bundleClip(name, bundle);
    if (still)
        still->gotoAndStop(1);
    return still;
}

double BoardRuntime::pictureNumber(double min, double max) {
    return MathUtil::randomNumber(min, max, RandomSource::Stream::Pictures);
}

void BoardRuntime::send(platform::Event& event) {
    // Without a dispatcher the event is dropped.
    if (auto* bus = Context::dispatcher())
        bus->dispatchEvent(event);
}

bool BoardRuntime::firstReport(const std::string& key) {
    // insert reports true only for a key not yet in the set, so asking also records it.
    return _reported.insert(key).second;
}

}  // namespace dromly
