#pragma once

#include "platform/signal/Lifetime.h"

namespace dromly {

// Tells the player, in the game's own words and once each per run, what the
// device storage could not do for them: read their records (they start over
// as a new player) or keep their progress (writes fail). The game goes on
// either way. Nothing shows before the start-up has fed the models; from
// then on a storage that stops taking writes is told at once.
class StorageNotices {
public:
    static inline const char* const RECORDS_LOST = "alert_serverError_storageLost";
    static inline const char* const NOT_KEPT = "alert_serverError_storageUnwritable";

    // Shows what is pending and listens for failing writes from now on.
    void start();

private:
    void showNotKept();
    static void show(const char* text);

    bool _started = false;
    bool _lostShown = false;
    bool _notKeptShown = false;
    platform::Lifetime _lifetime;
};

}  // namespace dromly
