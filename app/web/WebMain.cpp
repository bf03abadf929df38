// The game in the browser: the same shell, game and frame body as the
// desktop's window, with the browser's device, HTTP, storage and page, the
// frame loop driven by the browser and the web document class.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <iostream>
#include <memory>

#include "DromlyWeb.h"
#include "Options.h"
#include "RuntimeServices.h"
#include "WindowGame.h"
#include "core/managers/AssetsManager.h"
#include "core/utils/RandomSource.h"
#include "platform/display/NativeStage.h"
#include "platform/storage/AppStorage.h"
#include "platform/web/BrowserDevice.h"
#include "platform/web/BrowserStorage.h"
#include "platform/web/PageHostingPage.h"

namespace {

// Where the page's build puts the game's package and where the player's
// files live (a folder of the browser's database).
const char* const PACKAGE_FOLDER = "/data";
const char* const STORAGE_FOLDER = "/dromly";

// The web build's fixed design stage, drawn 1:1 into the page's canvas.
constexpr int CANVAS_WIDTH = 760;
constexpr int CANVAS_HEIGHT = 700;

struct WebRun {
    dromly::Options options;
    dromly::RuntimeServices services;
    std::unique_ptr<dromly::WindowGame> game;
};

WebRun& run() {
    static WebRun* instance = new WebRun();
    return *instance;
}

// The page's full screen: asked for from the press that switches it (a
// browser grants it only there, or deferred to the next press), and followed
// whoever changes it, the browser's Escape too.
void followPageFullScreen(platform::NativeStage& nativeStage) {
    nativeStage.setFullScreenRequest([](bool on) {
        if (!on) {
            emscripten_exit_fullscreen();
            return;
        }
        EmscriptenFullscreenStrategy strategy{};
        strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_ASPECT;
        strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_NONE;
        strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
        emscripten_request_fullscreen_strategy("#canvas", EM_TRUE, &strategy);
    });
    emscripten_set_fullscreenchange_callback(
        EMSCRIPTEN_EVENT_TARGET_DOCUMENT, &nativeStage, EM_FALSE,
        [](int, const EmscriptenFullscreenChangeEvent* change, void* stage) -> EM_BOOL {
            static_cast<platform::NativeStage*>(stage)->fullScreenChanged(change->isFullscreen);
            return EM_FALSE;
        });
}

std::unique_ptr<dromly::GameBase> webShell(platform::Clock& clock, platform::Device& device,
                                           platform::NativeStage& nativeStage,
                                           dromly::PlatformServices services) {
    // The page's address carries the launch parameters a canvas page would.
    nativeStage.setParameters(platform::PageHostingPage::launchParameters());
    followPageFullScreen(nativeStage);
    return std::make_unique<dromly::DromlyWeb>(clock, device, nativeStage, std::move(services));
}

void turn(void*) {
    WebRun& web = run();
    if (web.game->turn())
        return;
    emscripten_cancel_main_loop();
    int status = web.game->finish();
    std::cerr << "dromly: the game ended (" << status << ")\n";
}

void start() {
    WebRun& web = run();
    web.services.useHostingPage(std::make_shared<platform::PageHostingPage>());
    web.game = std::make_unique<dromly::WindowGame>(web.options, web.services,
                                                    std::make_unique<platform::BrowserDevice>(), webShell);
    if (!web.game->open())
        return;
    std::cerr << "dromly: the game runs in the page\n";
    // The browser calls back once a frame; the clock decides whether a
    // frame of the game is due, as on the desktop.
    emscripten_set_main_loop_arg(turn, nullptr, 0, false);
}

}  // namespace

int main() {
    WebRun& web = run();
    web.options.window = {CANVAS_WIDTH, CANVAS_HEIGHT};
    dromly::AssetsManager::PACKAGE_PATH = PACKAGE_FOLDER;
    platform::AppStorage::DIRECTORY = STORAGE_FOLDER;
    platform::AppStorage::ON_DISK_CHANGE = [] { platform::BrowserStorage::save(); };
    dromly::RandomSource::seedFromSystem();
    platform::BrowserStorage::mount(STORAGE_FOLDER, [](bool) { start(); });
    return 0;
}
