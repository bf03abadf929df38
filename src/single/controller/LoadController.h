#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/clock/ScheduledCall.h"
#include "platform/signal/Lifetime.h"
#include "platform/value/Value.h"
#include "single/controller/StorageNotices.h"

namespace platform {
class Event;
}

namespace dromly {

// Carries the application from the locator to the first playable screen:
// the identity to start with, the start-up call, the game data file (the
// download, else the stored copy of this version, else the packaged one),
// the start and map assets while the start screen shows progress, the
// feeding of every model once all three are present, the version checks and
// the hand-over. When the start-up call fails the game starts offline from
// the records kept on the device.
//
// Each input arrives on the frame clock or from the HTTP client's poll, in
// any order; the feeding runs once per load, after the last of them.
class LoadController {
public:
    // Handed to the feeding instead of a reply after an offline start.
    static inline const std::string LOCAL_CACHE = "localCache";
    // An identified player who is not a guest waits this long before the
    // start-up call, which gives the social network's start its turn.
    static inline constexpr double IDENTIFIED_START_DELAY_MS = 1500;
    // Seconds the loading cover shows a retry of the start-up that failed.
    static constexpr double RETRY_COVER_SECONDS = 1;

    LoadController() = default;
    ~LoadController();
    LoadController(const LoadController&) = delete;
    LoadController& operator=(const LoadController&) = delete;

    // Once, from the locator, after the start-up settings.
    void startLoadingChain();
    // A new start-up reply (again after a login); ignored while a load runs.
    void loadInitEndpoint();
    // The browser build's assets ahead of need; nothing on the phone.
    void loadAssetsInBackground();

    // The game data file's bytes as one object: inflated and AMF3-decoded
    // for the binary form, parsed for the text form. None, with the reason,
    // when the bytes hold no such object.
    static std::optional<platform::Value> decodeGameData(const std::string& bytes, bool binary,
                                                         std::string& error);
    // The copy packaged with the application, read at once; none (logged)
    // when it is missing or broken.
    static std::optional<platform::Value> readPackagedGameData();
    // Where the game data of the current revision is downloaded from.
    static std::string remoteDataAddress();

    // The start-up reply, the text "localCache" after an offline start, or
    // null before the first answer.
    const platform::Value& initData() const { return _initData; }
    const platform::Value& gameData() const { return _gameData; }
    bool assetsLoaded() const { return _assetsLoaded; }
    bool loadingFinished() const { return _loadingFinished; }
    bool firstTimeLoading() const { return _firstTimeLoading; }

private:
    void startMobile();
    void startWeb();
    void startIdentifiedPlayer();
    void callInitGame();
    void onInitReply(const platform::Value& reply);
    void onInitFailed();
    void readRevisions(const platform::Value& reply);
    void readMobileReply(const platform::Value& reply);
    void startInputs();

    void loadGameData();
    void onGameDataDownloaded(const std::string& bytes);
    void useStoredGameData(const std::string& reason);
    void onPackagedGameData(const std::string& bytes);
    void useGameData(platform::Value data);

    void loadAssets();
    void onStartScreenShown(platform::Event& event);
    void loadStartUpAssets();
    void onAssetsProgress(double ratio);
    void onAssetsLoaded();

    void finishLoading();
    void checkVersions();
    void handOver();
    void openServerErrorAlert(std::function<void()> callback);
    // Offline with no id to play as: the alert that offers to try again,
    // once the sounds it plays are in; after a retry, under the cover for a
    // moment, so the player sees the attempt and the old alert is gone.
    void askToTryAgain();
    void retryStartUp();
    // The retry's cover goes, whichever way the attempt ended.
    void endRetry();

    platform::Value _initData;
    platform::Value _gameData;
    bool _gameDataRequested = false;
    bool _assetsLoaded = false;
    bool _assetsRequested = false;
    bool _loadingFinished = true;
    bool _retrying = false;
    bool _firstTimeLoading = false;
    bool _reportedHalf = false;
    platform::ScheduledCall _delayedStart;
    StorageNotices _storageNotices;
    platform::Lifetime _lifetime;
};

}  // namespace dromly
