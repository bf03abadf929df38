/*
 * Turns window events and network polls into the notices Device sends, and starts links in a
 * separate process. Reachability is a remembered probe answer with an optional override laid over
 * it, and notices compare what callers would see before and after a change. Lifecycle events pass
 * through two flags, so repeats are dropped and nothing follows the exit notice.
 */
#include "platform/device/DesktopDevice.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

DesktopDevice::DesktopDevice(ReachabilityProbe probe) : _probe(std::move(probe)) {}

DeviceFacts DesktopDevice::facts() const {
    // The machine is read once; later calls return a copy of that first record, even if the
    // display has changed since.
    if (!_facts)
        _facts = readDesktopDeviceFacts();
    return *_facts;
}

bool DesktopDevice::reachable() const {
    // The override wins without running the probe. A device built with an empty probe counts as
    // reachable.
    if (_override)
        return *_override;
    if (!_probed) {
        _reachable = _probe ? _probe() : true;
        _probed = true;
    }
    return _reachable;
}

void DesktopDevice::update(double nowMs) {
    // The flag lets the first call through whatever the clock shows. After a check at 500 ms, a
    // call at 2499 is skipped and one at 2500 checks again.
    if (_checkedOnce && nowMs - _lastCheckMs < NETWORK_CHECK_INTERVAL_MS)
        return;
    _checkedOnce = true;
    _lastCheckMs = nowMs;
    recheckNetwork();
}

void DesktopDevice::recheckNetwork() {
    // Asking before probing gives even the first check a value to compare with. Under an override
    // both answers are the same, so a change of the interfaces is stored without a notice.
    bool before = reachable();
    _reachable = _probe ? _probe() : true;
    _probed = true;
    if (reachable() != before)
        emitNetwork(reachable());
}

void DesktopDevice::setNetworkOverride(std::optional<bool> value) {
    // With the interfaces up, forcing false announces false and clearing it announces true;
    // forcing true announces nothing.
    bool before = reachable();
    _override = value;
    if (reachable() != before)
        emitNetwork(reachable());
}

void DesktopDevice::setActive(bool active) {
    // Hiding and minimising can both arrive for one action; the second finds the state already set
    // and sends nothing.
    if (active == _active || _exiting)
        return;
    _active = active;
    emitLifecycle(active ? LifecycleEvent::Activate : LifecycleEvent::Deactivate);
}

void DesktopDevice::handleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                event.window.event == SDL_WINDOWEVENT_HIDDEN) {
                setActive(false);
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                       event.window.event == SDL_WINDOWEVENT_SHOWN) {
                setActive(true);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setActive(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setActive(true);
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // Whichever of the two events comes first sends the notice, and the other is
            // swallowed.
            if (!_exiting) {
                _exiting = true;
                emitLifecycle(LifecycleEvent::Exiting);
            }
            break;
        default:
            break;
    }
}

void DesktopDevice::applyKeepAwake(bool on) {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

std::vector<std::string> DesktopDevice::openCommand(const std::string& url) {
    return {OPEN_COMMAND, url};
}

bool DesktopDevice::launch(const std::string& url) {
    std::vector<std::string> command = openCommand(url);
    // The pointers lead into `command`, which must stay alive and unchanged until execvp. Building
    // them before the fork leaves the child nothing to allocate.
    std::vector<char*> argv;
    for (auto& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Started twice removed, so the opener is never left as our zombie and
    // the frame loop never waits for it.
    pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The middle process exits at once, which hands the opener to the system to reap. _exit
        // skips the exit handlers and buffered output copied from the parent.
        if (fork() == 0) {
            execvp(argv[0], argv.data());
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // This is the status of the middle process, so true says that the start was attempted, not
    // that the opener ran.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void DesktopDevice::endProcess() {
    if (_exitHandler) {
        _exitHandler();
    } else {
        std::exit(0);
    }
}

bool DesktopDevice::interfacesReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (ifaddrs* at = list; at && !found; at = at->ifa_next) {
        if (!at->ifa_addr || !(at->ifa_flags & IFF_UP) || !(at->ifa_flags & IFF_RUNNING) ||
            (at->ifa_flags & IFF_LOOPBACK)) {
            continue;
        }
        // An IPv4 address is enough. A link-local IPv6 address (fe80::) does not count, since an
        // interface gives itself one without any network behind it.
        if (at->ifa_addr->sa_family == AF_INET) {
            found = true;
        } else if (at->ifa_addr->sa_family == AF_INET6) {
            auto* address = reinterpret_cast<sockaddr_in6*>(at->ifa_addr);
            found = !IN6_IS_ADDR_LINKLOCAL(&address->sin6_addr);
        }
    }
    freeifaddrs(list);
    return found;
}

}  // namespace platform
