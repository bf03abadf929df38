/*
 * Mounts a folder on IDBFS and copies it from and to IndexedDB. The copying is asynchronous
 * JavaScript that reports back through exported C functions; mount parks its callback in a static
 * slot until the load result arrives.
 */
#include "platform/web/BrowserStorage.h"

#include <emscripten/emscripten.h>

#include <iostream>

namespace platform {

namespace {

std::function<void(bool)>& readyCallback() {
    static std::function<void(bool)> callback;
    return callback;
}

}  // namespace

}  // namespace platform

extern "C" {

EMSCRIPTEN_KEEPALIVE void dromly_storage_loaded(int loaded) {
    // Moved out before the call, so the callback may store a new one by mounting again.
    auto ready = std::move(platform::readyCallback());
    if (ready)
        ready(loaded != 0);
}

EMSCRIPTEN_KEEPALIVE void dromly_storage_save_failed(const char* error) {
    std::cerr << "dromly: the saved files could not be stored in the browser (" << error
              << "); trying again\n";
}

}  // extern "C"

// clang-format off
EM_JS(void, dromlyMountStorage, (const char* directory), {
    var path = UTF8ToString(directory);
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (error) {
        console.error('dromly: no browser storage: ' + error);
        _dromly_storage_loaded(0);
        return;
    }
    FS.syncfs(true, function(error) {
        if (error)
            console.error('dromly: the saved files could not be read from the browser: ' + error);
        _dromly_storage_loaded(error ? 0 : 1);
    });
});

EM_JS(void, dromlySaveStorage, (double retryMs), {
    var state = Module.dromlyStorage || (Module.dromlyStorage = { busy: false, again: false });
    if (state.busy) {
        // Requests during a copy collapse into one flag: three of them still cause a single
        // further copy.
        state.again = true;
        return;
    }
    state.busy = true;
    state.again = false;
    FS.syncfs(false, function(error) {
        // Cleared before any retry, which would otherwise only set the flag and return.
        state.busy = false;
        if (error) {
            var text = String(error);
            var pointer = allocateUTF8(text);
            _dromly_storage_save_failed(pointer);
            // The text is valid only during the call above.
            _free(pointer);
            setTimeout(function() { _dromlySaveAgain(); }, retryMs);
        } else if (state.again) {
            _dromlySaveAgain();
        }
    });
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void dromlySaveAgain() {
    platform::BrowserStorage::save();
}

namespace platform {

void BrowserStorage::mount(const std::string& directory, std::function<void(bool loaded)> ready) {
    // Stored first, because a failed mount reports back before dromlyMountStorage returns.
    readyCallback() = std::move(ready);
    dromlyMountStorage(directory.c_str());
}

void BrowserStorage::save() {
    dromlySaveStorage(RETRY_MS);
}

}  // namespace platform
