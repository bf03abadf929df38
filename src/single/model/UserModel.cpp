#include "single/model/UserModel.h"

#include "core/managers/StorageManager.h"
#include "core/service/ServiceCaller.h"
#include "core/utils/LogUtil.h"
#include "platform/clock/Timer.h"
#include "single/Context.h"

namespace dromly {

UserModel::UserModel() : _userId(StorageManager::UNIDENTIFIED_ACCOUNT) {}

UserModel::~UserModel() = default;

void UserModel::setUserId(const std::string& id) {
    _userId = id;
    if (Context::isMobile() && !id.empty())
        Context::storageManager().setActiveUser(id);
    Context::serviceCaller().setUserId(id);
    LogUtil::setUserId(id);
}

void UserModel::setToken(const std::string& token) {
    _token = token;
    if (!Context::isMobile() || token.empty())
        return;
    StorageManager& storage = Context::storageManager();
    storage.getUserData()["token"] = token;
    storage.flushData();
}

int32_t UserModel::value() const {
    // No user record exists before the first load, and the record is what
    // holds the lock value.
    return 0;
}

void UserModel::stopActiveTimer() {
    if (!ENABLE_ACTIVE_TIME_AWARD)
        return;
    // The award's timer exists only while the award runs.
    if (_activeTimer)
        _activeTimer->stop();
}

}  // namespace dromly
