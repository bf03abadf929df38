/*
 * Checks the desktop device and its scripted fake through the interface they share. SDL events and
 * timed updates go into the desktop device, while the fake is driven by direct calls; in both
 * cases a recorder collects the notices that come out. The expected lists fix the order of notices
 * and also the silence when nothing changed. Link handling is checked without starting a program,
 * by way of the fake and of the command the desktop would run.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include "platform/device/DesktopDevice.h"
#include "platform/device/FakeDevice.h"

using namespace platform;

namespace {

SDL_Event windowEvent(std::uint8_t what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    // SDL gives window events one shared type and tells them apart by this field, so both must be
    // set.
    event.window.event = what;
    return event;
}

SDL_Event plainEvent(std::uint32_t type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// Both handlers capture this, so a recorder must stay alive and in place for as long as its device
// may call them.
struct Recorder {
    std::vector<LifecycleEvent> lifecycle;
    std::vector<bool> network;
    void attach(Device& device) {
        device.setLifecycleHandler([this](LifecycleEvent e) { lifecycle.push_back(e); });
        device.setNetworkHandler([this](bool r) { network.push_back(r); });
    }
};

}  // namespace

TEST(DesktopDeviceFacts, DescribeTheRealMachine) {
    utsname name{};
    ASSERT_EQ(uname(&name), 0);
    DeviceFacts facts = DesktopDevice().facts();
    EXPECT_EQ(facts.osDescription, std::string(name.sysname) + " " + name.release + " " + name.machine);
    EXPECT_EQ(facts.systemName, name.sysname);
    EXPECT_EQ(facts.deviceName, name.nodename);
    EXPECT_EQ(facts.manufacturer, "Android") << "the phone the desktop stands in for";
    EXPECT_FALSE(facts.model.empty());
    EXPECT_GT(facts.screenWidthPixels, 0);
    EXPECT_GT(facts.screenHeightPixels, 0);
    EXPECT_GT(facts.dotsPerInch, 0);
    // SDL_GetVersion reports the library loaded at run time, which can differ from the version in
    // the headers.
    SDL_version linked{};
    SDL_GetVersion(&linked);
    EXPECT_EQ(facts.runtimeVersion, std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." +
                                        std::to_string(linked.patch));
    EXPECT_TRUE(facts.deviceDescriptionAvailable);
    EXPECT_FALSE(facts.pageBridgeAvailable);
}

TEST(DesktopDeviceLifecycle, TheMinimisedWindowIsTheBackground) {
    // The function passed in replaces the real network probe, so the result does not depend on the
    // machine.
    DesktopDevice device([] { return true; });
    Recorder seen;
    seen.attach(device);
    // Ten events come down to five notices. The first three give one Deactivate, the next two one
    // Activate, the app events one of each, and SDL_QUIT gives Exiting, after which the last two
    // are ignored.
    for (const SDL_Event& event :
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
          windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_RESTORED),
          windowEvent(SDL_WINDOWEVENT_SHOWN), plainEvent(SDL_APP_WILLENTERBACKGROUND),
          plainEvent(SDL_APP_DIDENTERFOREGROUND), plainEvent(SDL_QUIT), plainEvent(SDL_APP_TERMINATING),
          windowEvent(SDL_WINDOWEVENT_MINIMIZED)}) {
        device.handleSdlEvent(event);
    }
    // Repeats of the same state say nothing; nothing follows the exit.
    EXPECT_EQ(seen.lifecycle,
              (std::vector<LifecycleEvent>{LifecycleEvent::Deactivate, LifecycleEvent::Activate,
                                           LifecycleEvent::Deactivate, LifecycleEvent::Activate,
                                           LifecycleEvent::Exiting}));
}

TEST(DesktopDeviceNetwork, ChangesAreAnnouncedOnceAtTheCheckInterval) {
    bool up = true;
    DesktopDevice device([&up] { return up; });
    Recorder seen;
    seen.attach(device);
    // This first update sets the time from which the interval is counted, while the network is
    // still up.
    device.update(0);
    EXPECT_TRUE(device.reachable());
    up = false;
    device.update(DesktopDevice::NETWORK_CHECK_INTERVAL_MS - 1);
    EXPECT_TRUE(device.reachable());  // not checked again yet
    // A check is due at exactly the interval, not only after it.
    device.update(DesktopDevice::NETWORK_CHECK_INTERVAL_MS);
    EXPECT_FALSE(device.reachable());
    // The network is checked again but is still down, so no second notice is sent.
    device.update(DesktopDevice::NETWORK_CHECK_INTERVAL_MS * 2);
    up = true;
    device.update(DesktopDevice::NETWORK_CHECK_INTERVAL_MS * 3);
    EXPECT_EQ(seen.network, (std::vector<bool>{false, true}));

    // An override acts at once, without waiting for an update, and is announced like a real
    // change. Later checks do not undo it.
    device.setNetworkOverride(false);
    EXPECT_FALSE(device.reachable());
    device.update(DesktopDevice::NETWORK_CHECK_INTERVAL_MS * 4);
    EXPECT_FALSE(device.reachable());
    // Clearing the override brings back the probe's answer, which is up, and this too is
    // announced: hence the second false and true pair.
    device.setNetworkOverride(std::nullopt);
    EXPECT_TRUE(device.reachable());
    EXPECT_EQ(seen.network, (std::vector<bool>{false, true, false, true}));
}

TEST(DesktopDeviceNetwork, TheInterfaceProbeAnswersWithoutFailing) {
    // Whatever this machine's network, the probe reads it and the device agrees.
    EXPECT_EQ(DesktopDevice().reachable(), DesktopDevice::interfacesReachable());
}

TEST(DeviceLinks, OnlyWebAndMailLinksOpenAndEachIsOneArgument) {
    struct Case {
        std::string url;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"https://example.org/help?lang=en", true},
        {"http://example.org/", true},
        {"mailto:support@example.org?subject=Hi", true},
        {"MAILTO:support@example.org", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"", false},
        {"https://", false},
        {"https://example.org/\n--help", false},
        {"-https://example.org", false},
    };
    FakeDevice device;
    for (const auto& c : cases)
        EXPECT_EQ(device.openUrl(c.url), c.opens) << c.url;
    // Only the four accepted links are recorded; refused ones leave no trace.
    EXPECT_EQ(device.openedUrls().size(), 4u);

    std::string hostile = "https://example.org/a;rm -rf ~ $(reboot) `x`";
    // The link stays one element of the argument list, whatever spaces or shell characters it
    // holds.
    EXPECT_EQ(DesktopDevice::openCommand(hostile), (std::vector<std::string>{"xdg-open", hostile}));

    // With this set, even an acceptable link reports failure, which lets callers' error paths be
    // tested.
    device.setOpenFails(true);
    EXPECT_FALSE(device.openUrl("https://example.org/"));
}

TEST(DeviceLinks, MailLinksEscapeTheSubject) {
    EXPECT_EQ(Device::mailtoUrl("support@example.org",
                                "Mobile App feedback from Ann (GUEST_1) [Linux 6.1, QEMU PC]"),
              "mailto:support@example.org?subject=Mobile%20App%20feedback%20from%20Ann%20%28GUEST_1%29%20"
              "%5BLinux%206.1%2C%20QEMU%20PC%5D");
    // Escaping & and = keeps the subject from adding a cc field of its own. The address is written
    // as given, and the body field appears only when a body is passed.
    EXPECT_EQ(Device::mailtoUrl("a@b.c", "x&cc=evil@d.e", "line 1\nline 2"),
              "mailto:a@b.c?subject=x%26cc%3Devil%40d.e&body=line%201%0Aline%202");
}

TEST(DeviceDisplay, KeepAwakeImmersiveAndBackgroundAreHeld) {
    DesktopDevice desktop([] { return true; });
    desktop.setKeepAwake(true);
    desktop.setImmersive(true);
    desktop.setBackgroundExecution(true);
    EXPECT_TRUE(desktop.keepAwake());
    EXPECT_TRUE(desktop.immersive());
    EXPECT_TRUE(desktop.backgroundExecution());

    FakeDevice phone;
    phone.setDisplayControlSupported(false);
    phone.setImmersive(true);
    EXPECT_FALSE(phone.immersive());  // nothing to switch where the service is missing
}

TEST(DeviceExit, TheExitHandlerEndsTheRunInsteadOfTheProcess) {
    DesktopDevice desktop([] { return true; });
    int ended = 0;
    // With a handler set, exit() calls it and returns, so the checks after it can run.
    desktop.setExitHandler([&ended] { ++ended; });
    desktop.exit();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(desktop.exitRequested());
}

TEST(FakeDeviceTest, ScriptsLifecycleNetworkAndFacts) {
    FakeDevice device;
    Recorder seen;
    seen.attach(device);
    device.deactivate();
    device.activate();
    device.exiting();
    EXPECT_EQ(seen.lifecycle,
              (std::vector<LifecycleEvent>{LifecycleEvent::Deactivate, LifecycleEvent::Activate,
                                           LifecycleEvent::Exiting}));
    // The fake starts out reachable, which is why this call sends nothing.
    device.setReachable(true);  // no change, no notice
    device.setReachable(false);
    device.setReachable(false);
    device.setReachable(true);
    EXPECT_EQ(seen.network, (std::vector<bool>{false, true}));

    DeviceFacts iphone;
    iphone.osDescription = "iPhone OS 14.4 iPhone12,1";
    iphone.manufacturer = "Apple";
    device.setFacts(iphone);
    EXPECT_EQ(device.facts().manufacturer, "Apple");
    // mutableFacts() gives access to the stored facts themselves, so one field can change without
    // setting the whole record again.
    device.mutableFacts().deviceDescriptionAvailable = false;
    EXPECT_FALSE(device.facts().deviceDescriptionAvailable);

    device.exit();
    EXPECT_EQ(device.exitCount(), 1);
    EXPECT_TRUE(device.exitRequested());
}
