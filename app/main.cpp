/*
 * Turns the command line and the environment into global settings, then hands over to a headless
 * or a windowed run. The storage folder, deployment, package path and random seed are all set
 * before the services are built and the game starts. Help, version and the render demo leave
 * earlier, and bad options or an unreadable sandbox script end with status 2.
 */
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "Options.h"
#include "RenderDemo.h"
#include "Runs.h"
#include "RuntimeServices.h"
#include "core/managers/AssetsManager.h"
#include "core/utils/RandomSource.h"
#include "platform/native/SandboxScript.h"
#include "platform/storage/AppStorage.h"
#include "single/controller/SetupMap.h"

namespace {

// Values of the deployment come from the environment; the server address
// also from the command line.
void takeDeployment(const dromly::Options& options) {
    // An unset variable keeps the value already there, but one set to nothing replaces it with an
    // empty string.
    auto setting = [](const char* name, std::string& into) {
        if (const char* value = std::getenv(name))
            into = value;
    };
    dromly::SetupMap::Deployment& deployment = dromly::SetupMap::DEPLOYMENT;
    setting("DROMLY_API_PATH", deployment.apiPath);
    setting("DROMLY_KEY", deployment.key);
    setting("DROMLY_CIPHER_KEY", deployment.cipherKey);
    setting("DROMLY_CONTACT_US_MAIL", deployment.contactUsMail);
    setting("DROMLY_INTEGRATION_SERVER", deployment.integrationServer);
    setting("DROMLY_ADS_ANDROID_APP_ID", deployment.ads.androidApplicationId);
    setting("DROMLY_ADS_IOS_APP_ID", deployment.ads.iosApplicationId);
    setting("DROMLY_ADS_ANDROID_INTERSTITIAL_ZONE", deployment.ads.androidInterstitialZone);
    setting("DROMLY_ADS_ANDROID_REWARDED_ZONE", deployment.ads.androidRewardedZone);
    setting("DROMLY_ADS_IOS_INTERSTITIAL_ZONE", deployment.ads.iosInterstitialZone);
    setting("DROMLY_ADS_IOS_REWARDED_ZONE", deployment.ads.iosRewardedZone);
    // Applied after the environment, so the command line wins when both name a server.
    if (options.server)
        deployment.apiPath = *options.server;
}

// The application package: the build's data folder beside the folder of
// the executable, unless the environment names another.
void takePackage() {
    if (const char* value = std::getenv("DROMLY_PACKAGE")) {
        dromly::AssetsManager::PACKAGE_PATH = value;
        return;
    }
    // With the error code, a failed lookup does not throw; PACKAGE_PATH then keeps its earlier
    // value.
    std::error_code code;
    auto executable = std::filesystem::canonical("/proc/self/exe", code);
    // Going up twice drops the file name and its folder: /work/build/bin/game gives
    // /work/build/data.
    if (!code)
        dromly::AssetsManager::PACKAGE_PATH = (executable.parent_path().parent_path() / "data").string();
}

}  // namespace

int main(int argc, char** argv) {
    // Checked before the options are parsed, so it works only as the first argument; the argument
    // after it is optional.
    if (argc > 1 && std::string(argv[1]) == "--render-demo")
        return runRenderDemo(argc > 2 ? argv[2] : "");
    dromly::Options options;
    std::string error;
    if (!dromly::Options::parse(argc, argv, options, error)) {
        std::cerr << "dromly: " << error << "\n" << dromly::Options::usage();
        return 2;
    }
    if (options.help) {
        std::cout << dromly::Options::usage();
        return 0;
    }
    if (options.version) {
        std::cout << dromly::SetupMap::VERSION << std::endl;
        return 0;
    }
    if (options.storage)
        platform::AppStorage::DIRECTORY = *options.storage;
    takeDeployment(options);
    takePackage();
    // A given seed makes the random sequence repeatable; otherwise each run is seeded from the
    // system.
    if (options.seed)
        dromly::RandomSource::seed(*options.seed);
    else
        dromly::RandomSource::seedFromSystem();
    // Lives in main because the runs take it by reference; it is destroyed only after the chosen
    // run has returned.
    dromly::RuntimeServices services;
    // A script that cannot be read stops the run before the game starts.
    if (options.sandbox && !platform::SandboxScript::applyFile(*options.sandbox, services.natives(), error)) {
        std::cerr << "dromly: " << error << "\n";
        return 2;
    }
    return options.headless ? dromly::runHeadless(options, services) : dromly::runWindow(options, services);
}
