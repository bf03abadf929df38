/*
 * Carries the start-up from the first settings to the map or the sign-in buttons. The start-up
 * call comes first; its reply, or on a device the stored records after a failure, then sets off
 * the game data and the assets side by side. Both end in finishLoading, which goes on only when
 * everything is there. _loadingFinished is the gate: it is false while a load runs and turns a
 * second one away. Data and assets are kept between loads, so a retry only repeats the call.
 * Callbacks carry a lifetime reference and do nothing once the controller is gone.
 */
#include "single/controller/LoadController.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/ScreensManager.h"
#include "core/managers/SoundsManager.h"
#include "core/managers/StorageManager.h"
#include "core/service/ServiceCaller.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ObjectUtil.h"
#include "core/utils/StringUtil.h"
#include "core/utils/ValueConvert.h"
#include "core/utils/ViewUtil.h"
#include "platform/assets/DataLoader.h"
#include "platform/clock/Clock.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/JsonText.h"
#include "platform/codec/Zlib.h"
#include "platform/display/Event.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/NativeStage.h"
#include "platform/native/SocialNetwork.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/GameBase.h"
#include "single/controller/AssetsMap.h"
#include "single/controller/CallsMap.h"
#include "single/controller/FunnelController.h"
#include "single/controller/SetupMap.h"
#include "single/controller/SoundsMap.h"
#include "single/events/OpenAlertEvent.h"
#include "single/managers/AppleSignInManager.h"
#include "single/model/CrossPromotionModel.h"
#include "single/model/UserModel.h"
#include "single/view/GameApp.h"
#include "single/view/components/map/Map3.h"
#include "single/view/screens/StartScreen.h"

namespace dromly {

using platform::Value;

namespace {

const std::string LOG = "LoadController";
// The whole-number reading of a revision: digits after an optional sign, the
// rest ignored; anything else reads 0, with a line when something was there.
int32_t integerParse(const Value& value, const char* what) {
    // NaN stands for "no number found" until the end. A text of "418b" gives 418, a null gives 0
    // without a word, and "abc" gives 0 with a log line.
    double number = std::numeric_limits<double>::quiet_NaN();
    if (value.is_number())
        number = value.get<double>();
    else if (value.is_string())
        number = StringUtil::leadingNumber(value.get_ref<const std::string&>());
    if (std::isnan(number)) {
        if (!value.is_null())
            LogUtil::log(LOG, "not a number", what, platform::JsonText::write(value));
        return 0;
    }
    return ValueConvert::toInt32(number);
}

// A number is not turned into text: a value of 5 gives nothing, just like a missing member.
std::optional<std::string> text(const Value& value) {
    if (value.is_string())
        return value.get<std::string>();
    return std::nullopt;
}

bool hasStartScreen() {
    return Context::root().startScreen() != nullptr;
}

}  // namespace

// Ending the lifetime comes first, so a callback that arrives afterwards finds its reference dead
// and returns before it touches this object.
LoadController::~LoadController() {
    _lifetime.end();
    if (platform::EventDispatcher* bus = Context::dispatcher())
        bus->removeEventListener(ScreenEvent::ON_SHOW, this, &LoadController::onStartScreenShown);
}

// Start -------------------------------------------------------------------------------

void LoadController::startLoadingChain() {
    _firstTimeLoading = true;
    if (Context::isMobile())
        startMobile();
    else
        startWeb();
}

// The stored user is set before the sign-in below, which can already start a load, and that load
// chooses its way by whether the player is identified.
void LoadController::startMobile() {
    Context::userModel().setUserId(Context::storageManager().activeUser());
    if (SetupMap::DEBUG_API)
        ServiceCaller::API_PATH = SetupMap::DEPLOYMENT.developmentApiPath;
    // A session the social network kept signs the player in here, which
    // starts the first load.
    Context::callsMap().startFacebookAPI();
    AppleSignInManager::instance().startAppleAPI();
    ServiceCaller::USE_SIGNATURE = false;
    ServiceCaller::USE_MESSAGE_ID = false;
    ServiceCaller::USE_CIPHER = false;
    CallsMap::USE_ENDPOINT_ALIASES = false;
    // These players have no sign-in to wait for, so the load starts at once. If one is already
    // running, the gate in loadInitEndpoint makes this call do nothing.
    if (Context::isUnidentified() || Context::isRegisteredGuest()) {
        loadInitEndpoint();
        return;
    }
    // An identified player gets a pause first, in which the sign-in can start the load by itself.
    // startIdentifiedPlayer then looks whether that happened.
    _delayedStart = Context::clock().callLater(
        IDENTIFIED_START_DELAY_MS, [this] { startIdentifiedPlayer(); }, _lifetime.ref());
}

// With a valid social-network token the sign-in has started the load
// already (on iOS it runs again); without one the load starts now. A load
// that nothing has started by now (no social network on the device, or a
// sign-in that failed) starts too: the player must not wait forever.
void LoadController::startIdentifiedPlayer() {
    platform::SocialNetwork* network = Context::callsMap().socialNetwork();
    if (network && network->supported()) {
        auto token = network->currentToken();
        if (token && token->validAt(Context::clock().milliseconds())) {
            if (ViewUtil::getPlatform() == ViewUtil::IOS_SYSTEM)
                Context::callsMap().onFBLoggedIn();
            else
                Context::userModel().setToken(token->token);
        }
    }
    // The first flag says that no load has come to its end yet, the second that none is running
    // now. Only both together mean that nothing was started.
    if (_firstTimeLoading && _loadingFinished)
        loadInitEndpoint();
}

// Takes the settings from the page's parameters, where a device gets them from the reply. A
// missing user id, token or endpoint leaves the present value alone.
void LoadController::startWeb() {
    Value parameters = Context::pageParameters();
    if (auto userId = text(ObjectUtil::member(parameters, "userId")))
        Context::userModel().setUserId(*userId);
    if (auto token = text(ObjectUtil::member(parameters, "accessToken")))
        Context::userModel().setToken(*token);
    if (auto endpoint = text(ObjectUtil::member(parameters, "apiEndpoint")))
        ServiceCaller::API_PATH = *endpoint;
    // Comes after the page's own endpoint, so the development path wins when both are given.
    if (SetupMap::DEBUG_API)
        ServiceCaller::API_PATH = SetupMap::DEPLOYMENT.developmentApiPath;
    // These values hold only until a usable reply comes, when readRevisions replaces them.
    AssetsManager::BASE_PATH = "";
    AssetsManager::REMOTE_BASE_PATH = "";
    SetupMap::REMOTE_BASE_PATH = "";
    // Only the exact text "true" switches this on. A text of "1" or a real boolean reads as off.
    SetupMap::DEBUG = text(ObjectUtil::member(parameters, "debug")) == "true";
    LogUtil::BROWSER_CONSOLE_LOGGING = SetupMap::DEBUG;
    SetupMap::FIRST_RUN = text(ObjectUtil::member(parameters, "firstRun")) == "true";
    SetupMap::FIRST_RUN_SESSION = SetupMap::FIRST_RUN;
    std::string secure = text(ObjectUtil::member(parameters, "secure")).value_or("");
    // Each position of the text is one switch, on for a digit above 0. With "1010" the signature
    // and the cipher are on, the message id and the aliases off. Positions past the end are off,
    // so "10" leaves the last two switched off, and a letter is logged and counts as off.
    auto switchedOn = [&secure](std::size_t at) {
        return at < secure.size() && integerParse(Value(secure.substr(at, 1)), "secure") > 0;
    };
    ServiceCaller::USE_SIGNATURE = switchedOn(0);
    ServiceCaller::USE_MESSAGE_ID = switchedOn(1);
    ServiceCaller::USE_CIPHER = switchedOn(2);
    CallsMap::USE_ENDPOINT_ALIASES = switchedOn(3);
    // The name is mapped here and not in loadInitEndpoint, because a retry enters there and would
    // otherwise map an already mapped name again.
    if (CallsMap::USE_ENDPOINT_ALIASES)
        ServiceCaller::BATCH_ENDPOINT = CallsMap::endpointName(ServiceCaller::BATCH_ENDPOINT);
    FunnelController::FUNNEL_ENDPOINT =
        SetupMap::FIRST_RUN ? text(ObjectUtil::member(parameters, "funnelEndpoint")) : std::nullopt;
    LogUtil::setIsFirstRun(SetupMap::FIRST_RUN);
    // The call can go out right here, so the settings it depends on have to be in place above.
    loadInitEndpoint();
    FunnelController::funnel("initGameStart");
}

// Load --------------------------------------------------------------------------------

void LoadController::loadInitEndpoint() {
    // One load at a time: a second request, for example from a sign-in that answers late, is
    // dropped while the first is under way.
    if (!_loadingFinished)
        return;
    _loadingFinished = false;
    // An identified player's start-up call waits until executePostsFromDisk reports back; without
    // an id it goes out directly.
    if (Context::isUnidentified())
        callInitGame();
    else
        Context::serviceCaller().executePostsFromDisk([this, alive = _lifetime.ref()] {
            if (alive.alive())
                callInitGame();
        });
}

void LoadController::callInitGame() {
    platform::LifetimeRef alive = _lifetime.ref();
    // One handler is for the reply, the other for the failure. Both hold the lifetime reference
    // beside the plain pointer, which alone could not tell that the controller is gone.
    Context::callsMap().initGame({[this, alive](const Value& reply) {
                                     if (alive.alive())
                                         onInitReply(reply);
                                 }},
                                 {[this, alive] {
                                     if (alive.alive())
                                         onInitFailed();
                                 }});
}

// Refuses a reply that lacks the revisions or a text user id. The plain read of the id further
// down relies on that check.
void LoadController::onInitReply(const Value& reply) {
    // Without these two the reply cannot start a game: take it as no answer.
    if (!ObjectUtil::member(reply, "revisions").is_object() ||
        !ObjectUtil::member(ObjectUtil::member(reply, "userData"), "userId").is_string()) {
        LogUtil::log(LOG, "start-up reply without revisions or user id", platform::JsonText::write(reply));
        onInitFailed();
        return;
    }
    // The revisions and paths must be set before startInputs, which builds the download address
    // from them.
    readRevisions(reply);
    const Value& config = ObjectUtil::member(reply, "config");
    LogUtil::REMOTE_LOGGING_ENDPOINT = text(ObjectUtil::member(config, "loggingEndpoint"));
    CallsMap::THIRD_PARTY_LOGIN = ObjectUtil::member(config, "third_party_login");
    // Kept before startInputs, because finishLoading waits for it and can already run inside that
    // call.
    _initData = reply;
    if (Context::isMobile())
        readMobileReply(reply);
    // On a retry the data and assets are there already, so startInputs runs straight into
    // finishLoading, which asks whether the player is identified. The id must be in by then.
    Context::userModel().setUserId(ObjectUtil::member(reply, "userData")["userId"].get<std::string>());
    startInputs();
    FunnelController::funnel("loadingStart");
}

void LoadController::readRevisions(const Value& reply) {
    const Value& revisions = ObjectUtil::member(reply, "revisions");
    AssetsManager::DATA_REV = integerParse(ObjectUtil::member(revisions, "dataRev"), "dataRev");
    // Reset first, so an experiment from an earlier load does not linger when the new reply names
    // none.
    AssetsManager::EXPERIMENT_DATA_REV = 0;
    // An experiment's revision replaces the normal one. With dataRev 120 and dataRevExperiment 125
    // both fields become 125; without the second they are 120 and 0.
    if (int32_t experiment =
            integerParse(ObjectUtil::member(revisions, "dataRevExperiment"), "dataRevExperiment")) {
        AssetsManager::DATA_REV = experiment;
        AssetsManager::EXPERIMENT_DATA_REV = experiment;
    }
    SetupMap::EXPERIMENT_ID = text(ObjectUtil::member(reply, "experimentId"));
    AssetsManager::GRAPHICS_REV = integerParse(ObjectUtil::member(revisions, "graphicsRev"), "graphicsRev");
    SoundsManager::SOUNDS_REV = integerParse(ObjectUtil::member(revisions, "soundsRev"), "soundsRev");

    std::string assetsPath = text(ObjectUtil::member(reply, "assetsPath")).value_or(".");
    // The major version is joined on without a separator, so the path from the reply has to end
    // with its own. A path of "." stands for the package and gets no version.
    std::string remote =
        assetsPath == "." ? "." : assetsPath + StringUtil::getMajorVersion(SetupMap::VERSION);
    SetupMap::REMOTE_BASE_PATH = remote;
    AssetsManager::REMOTE_BASE_PATH = remote;
    // On a device the base path stays with the package, while the remote path is still used for
    // the game data.
    AssetsManager::BASE_PATH = Context::isMobile() ? "." : remote;
}

void LoadController::readMobileReply(const Value& reply) {
    // The reply's flags are read by truthiness, while the browser's page parameters have to be the
    // exact text.
    SetupMap::DEBUG = ValueConvert::truthy(ObjectUtil::member(reply, "debug"));
    SetupMap::FIRST_RUN = ValueConvert::truthy(ObjectUtil::member(reply, "firstRun"));
    SetupMap::FIRST_RUN_SESSION = SetupMap::FIRST_RUN;
    // Only the first load sets the endpoint. Later loads in the same run leave it as it is.
    if (_firstTimeLoading)
        FunnelController::FUNNEL_ENDPOINT =
            SetupMap::FIRST_RUN
                ? text(ObjectUtil::member(ObjectUtil::member(reply, "config"), "funnelEndpoint"))
                : std::nullopt;
    LogUtil::setIsFirstRun(SetupMap::FIRST_RUN);
    if (Context::isFBConnected())
        FunnelController::funnel("loadedFBUserData");
}

// A device goes on with what it has stored, while the browser can only report the failure.
void LoadController::onInitFailed() {
    if (!Context::isMobile()) {
        // Opens the gate again, since this load ends here and never reaches finishLoading.
        _loadingFinished = true;
        openServerErrorAlert(nullptr);
        return;
    }
    LogUtil::log(LOG, "start-up call failed", "starting from the records on the device");
    // An earlier reply may have left a first run and remote paths behind, so they are set back to
    // the package here.
    SetupMap::FIRST_RUN = false;
    SetupMap::FIRST_RUN_SESSION = false;
    SetupMap::REMOTE_BASE_PATH = ".";
    AssetsManager::REMOTE_BASE_PATH = ".";
    AssetsManager::BASE_PATH = ".";
    // Takes the place of the reply, so finishLoading's test for a present answer passes.
    // loadGameData recognises the value and skips the download.
    _initData = LOCAL_CACHE;
    startInputs();
}

// Starts both inputs without making one wait for the other; the one that is done last completes
// the load. On a retry both are kept, so the first call completes it and the second finds the gate
// open and returns.
void LoadController::startInputs() {
    // The start-up's own alerts play the interface sounds: on a device the
    // effects load beside the game data, so they are in before any alert.
    if (Context::isMobile())
        Context::soundsMap().loadAudio(false, true);
    loadGameData();
    loadAssets();
}

// Game data ---------------------------------------------------------------------------

std::string LoadController::remoteDataAddress() {
    return AssetsManager::completePath(AssetsMap::DATA_FILE_PATH(), AssetsManager::REMOTE_BASE_PATH,
                                       AssetsManager::DATA_REV);
}

// Turns either format into one object. On failure the reason goes into the error text, worded so
// that the callers can put it after "game data".
std::optional<Value> LoadController::decodeGameData(const std::string& bytes, bool binary,
                                                    std::string& error) {
    std::optional<Value> decoded;
    if (binary) {
        // Only looks into the bytes without copying them, so they must stay unchanged until the
        // inflating is done.
        platform::ByteView view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        auto inflated = platform::Zlib::inflate(view);
        if (!inflated) {
            error = "does not inflate: " + inflated.error();
            return std::nullopt;
        }
        auto object = platform::Amf3::decode(inflated.value());
        if (!object) {
            error = "does not decode: " + object.error();
            return std::nullopt;
        }
        decoded = std::move(object).value();
    } else {
        auto object = platform::JsonText::parse(bytes);
        if (!object) {
            error = "is not JSON: " + object.error();
            return std::nullopt;
        }
        decoded = std::move(object).value();
    }
    // Valid data of another shape is refused too: a JSON text of [1, 2] parses, but the tables are
    // looked up by name and need an object.
    if (!decoded->is_object()) {
        error = "holds no object";
        return std::nullopt;
    }
    return decoded;
}

// Reads the package directly from the file and has the result on return, where useStoredGameData
// goes through the assets manager and gets it in a callback.
std::optional<Value> LoadController::readPackagedGameData() {
    auto path = platform::DataLoader::localPath(AssetsManager::completePath(AssetsMap::DATA_FILE_PATH(), "."),
                                                AssetsManager::PACKAGE_PATH);
    // A path that cannot be resolved and a file that cannot be opened end in the same branch
    // below.
    std::ifstream in(path.value_or(""), std::ios::binary);
    if (!in) {
        LogUtil::log(LOG, "no packaged game data", path.value_or(""));
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto data = decodeGameData(bytes, AssetsMap::dataFileIsBinary(), error);
    if (!data)
        LogUtil::log(LOG, "packaged game data", error);
    return data;
}

void LoadController::loadGameData() {
    // Data from an earlier load is used again, so a retry does not download it a second time.
    if (!_gameData.is_null()) {
        finishLoading();
        return;
    }
    // The request under way ends in useGameData by itself, and a second one would only repeat it.
    if (_gameDataRequested)
        return;
    _gameDataRequested = true;
    // After a failed start-up call there is no revision to ask for, and the
    // "remote" path is the package itself: taking that as a download would
    // overwrite the stored copy with the packaged one.
    if (!Context::isOnline() || _initData == LOCAL_CACHE) {
        useStoredGameData("offline");
        return;
    }
    std::string address = remoteDataAddress();
    platform::LifetimeRef alive = _lifetime.ref();
    // The address is captured by value because the failure message names it long after this method
    // has returned.
    Context::assetsManager().loadData(
        address,
        [this, alive](platform::DataLoader& loader) {
            if (alive.alive())
                onGameDataDownloaded(loader.data());
        },
        [this, alive, address](const std::string& message) {
            if (alive.alive())
                useStoredGameData("download of " + address + " failed: " + message);
        },
        AssetsMap::dataFileIsBinary() ? "binary" : "text");
}

void LoadController::onGameDataDownloaded(const std::string& bytes) {
    std::string error;
    auto data = decodeGameData(bytes, AssetsMap::dataFileIsBinary(), error);
    // A download that arrives but cannot be decoded is treated like one that failed.
    if (!data) {
        useStoredGameData("downloaded game data " + error);
        return;
    }
    // Only a device keeps a copy. The experiment's revision is written into the data first, so the
    // copy carries it as well.
    if (Context::isMobile()) {
        (*data)["experimentRev"] = AssetsManager::EXPERIMENT_DATA_REV;
        // The version stored here is the one useStoredGameData compares later. The saving has to
        // come before the data is moved away below.
        Context::storageManager().cacheGameData(
            *data, AssetsManager::DATA_REV, SetupMap::VERSION,
            {{"experimentRev", AssetsManager::EXPERIMENT_DATA_REV}, {"isBuyer", SetupMap::IS_BUYER}});
    }
    useGameData(std::move(*data));
}

// The copy stored by this version of the application, whatever its revision;
// else the packaged one.
void LoadController::useStoredGameData(const std::string& reason) {
    LogUtil::log(LOG, "no fresh game data", reason);
    StorageManager& storage = Context::storageManager();
    const Value& stored = storage.gameData();
    // A copy from another version of the application is passed over, and local debugging skips the
    // stored copy altogether. useGameData takes its argument by value, so the storage keeps its
    // own.
    if (!SetupMap::DEBUG_LOCAL_ASSETS && stored.is_object() &&
        storage.gameDataVersion() == SetupMap::VERSION) {
        LogUtil::log(LOG, "using the stored game data", "rev", storage.gameDataRev());
        useGameData(stored);
        return;
    }
    if (stored.is_object())
        LogUtil::log(LOG, "the stored game data belongs to another version",
                     storage.gameDataVersion().value_or(""));
    platform::LifetimeRef alive = _lifetime.ref();
    std::string packaged = AssetsManager::completePath(AssetsMap::DATA_FILE_PATH(), ".");
    Context::assetsManager().loadData(
        packaged,
        [this, alive](platform::DataLoader& loader) {
            if (alive.alive())
                onPackagedGameData(loader.data());
        },
        [this, alive](const std::string& message) {
            if (!alive.alive())
                return;
            LogUtil::log(LOG, "no packaged game data", message);
            // A missing package goes through the same method as a present one, so this way too
            // ends in useGameData and the load is not left hanging.
            onPackagedGameData({});
        },
        AssetsMap::dataFileIsBinary() ? "binary" : "text");
}

// The last step of the fallbacks: download, stored copy, package, empty tables. Whatever the bytes
// hold, it ends in useGameData.
void LoadController::onPackagedGameData(const std::string& bytes) {
    std::string error;
    auto data = decodeGameData(bytes, AssetsMap::dataFileIsBinary(), error);
    if (!data) {
        // Nothing left to fall back on: every table reaches its receiver
        // empty and each takes its own default, so the game still starts.
        LogUtil::log(LOG, "packaged game data", error, "starting with empty tables");
        // An empty object and not null, because finishLoading takes null as "not there yet" and
        // would wait forever.
        data = Value::object();
    }
    useGameData(std::move(*data));
}

// The one way in for game data, whatever its source.
void LoadController::useGameData(Value data) {
    // Stored first because the references below point into the member and not into the argument.
    _gameData = std::move(data);
    const Value& mapData = ObjectUtil::member(_gameData, "MAPDATA");
    const Value& sliceCount = ObjectUtil::member(mapData, "MAX_MAP_SLICE_ATLAS_NO");
    // Without a count the present setting stays, whereas the two map tables below are assigned in
    // any case.
    if (!sliceCount.is_null())
        SetupMap::MAX_MAP_SLICE_ATLAS_NO = ValueConvert::toInt32(sliceCount);
    Map3::LEVELPH2ZONEMAP = ObjectUtil::member(mapData, "LEVELPH2ZONEMAP");
    Map3::BOSSPLACEHOLDERS = ObjectUtil::member(mapData, "BOSSPLACEHOLDERS");
    finishLoading();
}

// Assets ------------------------------------------------------------------------------

void LoadController::loadAssets() {
    // Assets stay loaded between attempts, so a retry only has to check whether the rest is there.
    if (_assetsLoaded) {
        finishLoading();
        return;
    }
    if (_assetsRequested)
        return;
    _assetsRequested = true;
    GameApp& root = Context::root();
    // The screens have to be created before the question below whether there is a start screen.
    root.createScreens();
    if (!hasStartScreen()) {
        // Nothing to wait for: go on as if it had shown.
        loadStartUpAssets();
        return;
    }
    // Listening starts before the change is requested, since the screen may show while the event
    // is still being dispatched.
    root.addEventListener(ScreenEvent::ON_SHOW, this, &LoadController::onStartScreenShown);
    ScreenEvent change(ScreenEvent::CHANGE_SCREEN, {{"screenName", GameApp::START_SCREEN}});
    root.dispatchEvent(change);
}

// Waits for the start screen and ignores another screen's event. An event that names no screen is
// taken as the awaited one.
void LoadController::onStartScreenShown(platform::Event& event) {
    auto* shown = dynamic_cast<ScreenEvent*>(&event);
    if (shown && shown->screenName() && *shown->screenName() != GameApp::START_SCREEN)
        return;
    // Removed at the first hit, so showing the start screen again later does not load the assets
    // once more.
    Context::root().removeEventListener(ScreenEvent::ON_SHOW, this, &LoadController::onStartScreenShown);
    loadStartUpAssets();
}

void LoadController::loadStartUpAssets() {
    platform::Event startApp(GameBase::START_APP);
    Context::nativeStage().dispatchEvent(startApp);
    AssetsMap::AssetList list;
    // With one-time loading the whole list is fetched now. Otherwise the common assets and the
    // map's are enough, as the map is where handOver can send the player first.
    if (ScreensManager::LOADING_POLICY == ScreensManager::ONE_TIME_LOADING) {
        list = AssetsMap::getAllAssets();
    } else {
        list = AssetsMap::getCommonAssets();
        AssetsMap::AssetList map = AssetsMap::getMapAssets();
        list.insert(list.end(), map.begin(), map.end());
    }
    platform::LifetimeRef alive = _lifetime.ref();
    Context::assetsManager().loadAssets(
        list,
        [this, alive] {
            if (alive.alive())
                onAssetsLoaded();
        },
        [this, alive](double ratio) {
            if (alive.alive())
                onAssetsProgress(ratio);
        });
}

void LoadController::onAssetsProgress(double ratio) {
    if (StartScreen* screen = Context::root().startScreen())
        screen->updateProgress(ratio);
    // The flag lets the milestone pass once: with ratios of 0.4, 0.55 and 0.8 it is reported at
    // 0.55 only. Exactly 0.5 is not enough.
    if (ratio > 0.5 && !_reportedHalf) {
        _reportedHalf = true;
        FunnelController::funnel("loadingHalf");
    }
}

void LoadController::onAssetsLoaded() {
    // A repeated completion is ignored, so it cannot run the finishing step again.
    if (_assetsLoaded)
        return;
    _assetsLoaded = true;
    finishLoading();
}

// Finishing ---------------------------------------------------------------------------

void LoadController::finishLoading() {
    // The meeting point of the inputs, called whenever one of them is done. If the data comes
    // first, the missing assets turn it back here, and the call from onAssetsLoaded gets through.
    // The gate keeps a finished load from being finished twice.
    if (_loadingFinished || _initData.is_null() || _gameData.is_null() || !_assetsLoaded)
        return;
    _firstTimeLoading = false;
    FunnelController::funnel("loadingComplete");
    // Hands out the tables and the reply before anything below asks about the player or the
    // versions.
    SetupMap::loadData(_gameData, _initData);
    LogUtil::log(LOG, "userLoaded", Context::userModel().userId(),
                 _initData == LOCAL_CACHE ? LOCAL_CACHE : "startUpReply");
    if (Context::isUnidentified()) {
        // Offline on a device that never had an id: nothing to play as.
        _loadingFinished = true;
        // The gate is opened before asking, because a retry goes through loadInitEndpoint, which
        // would turn it away otherwise. The data and assets the alert needs are in, or this point
        // would not be reached.
        askToTryAgain();
        _storageNotices.start();
        return;
    }
    if (Context::isMobile()) {
        checkVersions();
    } else {
        Context::callsMap().registerCallbacks();
        Context::callsMap().isUserFan();
    }
    Context::callsMap().getGrantedPermissions();
    // A first run in the browser stays silent.
    if (Context::isMobile() || !SetupMap::FIRST_RUN) {
        Context::soundsMap().loadAudio();
        Context::crossPromotionModel().preloadPromoImages();
    }
    _loadingFinished = true;
    // A retry that reached the server takes its cover away with it.
    endRetry();
    // Comes after the retry's cover is gone, so the player sees the screen change.
    handOver();
    _storageNotices.start();
}

// Opens at most one alert, the most pressing first: a forced update, then a recommended one, then
// a notification.
void LoadController::checkVersions() {
    double current = StringUtil::getVersionNumber(SetupMap::VERSION);
    // A version that is not given never counts as above, and neither does one equal to the
    // current.
    auto above = [current](const std::optional<std::string>& version) {
        return version && StringUtil::getVersionNumber(*version) > current;
    };
    Value initObj;
    if (above(SetupMap::MIN_REQUIRED_VERSION)) {
        initObj = {{"type", "forcedUpdate"}};
    } else if (above(SetupMap::RECOMMENDED_VERSION)) {
        initObj = {{"type", "recommendedUpdate"}};
    } else if (!SetupMap::NOTIFICATION.is_null()) {
        initObj = {{"type", "notification"}, {"notification", SetupMap::NOTIFICATION}};
        // Cleared once it is copied into the alert, so a later load does not show it again. If an
        // update alert went first, it stays for the next time.
        SetupMap::NOTIFICATION = nullptr;
    } else {
        return;
    }
    OpenAlertEvent alert(OpenAlertEvent::UPDATE_APP_ALERT, {{"initObj", initObj}});
    Context::dispatcher()->dispatchEvent(alert);
}

void LoadController::handOver() {
    // Works on a copy, so the change takes effect only when the config is registered again below.
    Value config = Context::config();
    if (config.is_object()) {
        config["ADS_FLOW_GDPR_ON"] = false;
        Context::registerConfig(std::move(config));
    }
    // A load can finish while a level is being played, and the player must not be pulled out of
    // it.
    if (Context::screensManager().currentScreenName() == GameApp::GAME_SCREEN)
        return;
    StartScreen* screen = Context::root().startScreen();
    // Being offline also leads to the map, so a player without a connection does not stop at the
    // sign-in buttons.
    bool intoTheGame = Context::isFBConnected() || !Context::isOnline() ||
                       AppleSignInManager::instance().isAppleAuthenticated();
    LogUtil::log(LOG, "handOver", intoTheGame ? "moveToMap" : "showButtons");
    if (!screen)
        return;
    if (intoTheGame)
        screen->moveToMap();
    else
        screen->showButtons();
}

void LoadController::askToTryAgain() {
    platform::LifetimeRef alive = _lifetime.ref();
    // Captures by value, because it can run after this method has returned, once the sounds are in
    // or the delay is over.
    auto ask = [this, alive] {
        if (!alive.alive())
            return;
        // Takes the cover of a failed retry away before the alert opens. On the first attempt
        // there is none, and the call does nothing.
        endRetry();
        openServerErrorAlert([this, alive] {
            if (alive.alive())
                retryStartUp();
        });
    };
    if (!_retrying) {
        // A first run in the browser stays silent; elsewhere the effects are
        // in by now, or the alert waits for them.
        if (Context::isMobile() || !SetupMap::FIRST_RUN)
            Context::soundsMap().loadAudio(false, true, ask);
        else
            ask();
        return;
    }
    // A retry can fail at once, and without this pause its cover would vanish the moment it
    // appeared.
    Context::tweener().delayedCall(RETRY_COVER_SECONDS, ask);
}

void LoadController::retryStartUp() {
    // Set before the load starts, because a quick failure can come back to askToTryAgain within
    // that call and must be seen as a retry.
    _retrying = true;
    Context::root().showLoading();
    loadInitEndpoint();
}

void LoadController::endRetry() {
    // Lets finishLoading call this after an ordinary load too, where there is no cover to hide.
    if (!_retrying)
        return;
    _retrying = false;
    Context::root().hideLoading();
}

void LoadController::openServerErrorAlert(std::function<void()> callback) {
    // The alert is built from loaded assets and data, so the call does nothing until both are in.
    if (!_assetsLoaded || _gameData.is_null())
        return;
    // The callback decides the kind: with one the player can try again, without one the error is
    // final. It is tested here because it is moved into the alert below and says nothing reliable
    // afterwards.
    Value initObj = {{"type", callback ? "simpleError" : "fatalError"},
                     {"error", "alert_serverError_gameData"}};
    LogUtil::log(LOG, OpenAlertEvent::SERVER_ERROR_ALERT, initObj["type"].get<std::string>());
    OpenAlertEvent alert(OpenAlertEvent::SERVER_ERROR_ALERT, {{"initObj", initObj}});
    alert.setCallback(std::move(callback));
    Context::dispatcher()->dispatchEvent(alert);
}

// Browser build -------------------------------------------------------------------------

void LoadController::loadAssetsInBackground() {
    if (Context::isMobile())
        return;
    // No callback is given, so the start-up neither waits for these assets nor notices when they
    // are in.
    Context::assetsManager().loadAssets(AssetsMap::getPreloadingAssets());
}

}  // namespace dromly
