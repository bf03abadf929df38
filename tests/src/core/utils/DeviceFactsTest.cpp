/*
 * Checks the stage geometry kept by AlignUtil and the platform and device answers given by
 * ViewUtil. Each device test first hands ViewUtil a made-up DeviceFacts record, or a function that
 * supplies one, and then asks its questions, so the answers do not depend on the machine running
 * the tests; one test deliberately goes back to the real machine. The facts source, the forced
 * platform and the stage size are static, so the fixture restores them after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/utils/AlignUtil.h"
#include "core/utils/ViewUtil.h"

namespace dromly {
namespace {

using platform::DeviceFacts;
using platform::Value;

// The version in the "os" answer can only come from osDescription, since systemName holds just
// "iOS".
DeviceFacts iPhone() {
    DeviceFacts facts;
    facts.osDescription = "iPhone OS 14.4 iPhone12,1";
    facts.systemName = "iOS";
    facts.manufacturer = "Apple";
    facts.model = "iPhone12,1";
    facts.deviceName = "Anna's phone";
    facts.dotsPerInch = 326;
    facts.runtimeVersion = "33.1";
    facts.playerType = "Mobile";
    return facts;
}

// Unlike the iPhone record this one has debugRuntime set, which adds " Debug" to the runtime text.
DeviceFacts androidPhone() {
    DeviceFacts facts;
    facts.osDescription = "Linux 4.14.190-perf";
    facts.systemName = "Android";
    facts.manufacturer = "Maker";
    facts.model = "M-2000";
    facts.deviceName = "phone-1";
    facts.dotsPerInch = 420;
    facts.runtimeVersion = "33.1";
    facts.playerType = "Mobile";
    facts.debugRuntime = true;
    return facts;
}

class DeviceFactsTest : public testing::Test {
protected:
    // Puts back the values that StageBeforeTheFirstResize expects, so that test passes in whatever
    // order the tests run.
    void TearDown() override {
        ViewUtil::setDeviceFactsSource(nullptr);
        ViewUtil::PLATFORM_FORCED.clear();
        AlignUtil::STAGE_WIDTH = 768;
        AlignUtil::STAGE_HEIGHT = 1024;
    }
};

TEST_F(DeviceFactsTest, StageBeforeTheFirstResize) {
    EXPECT_EQ(AlignUtil::stageRect(), platform::Rectangle(0, 0, 768, 1024));
    EXPECT_EQ(AlignUtil::screenCenter(), platform::Point(384, 512));
    EXPECT_EQ(AlignUtil::screenSize(), platform::Point(768, 1024));
}

TEST_F(DeviceFactsTest, StageAfterAResizeCutsFractionsAndKeepsHalves) {
    AlignUtil::setStageSize(1023.9, 767.5);
    EXPECT_EQ(AlignUtil::STAGE_WIDTH, 1023);
    EXPECT_EQ(AlignUtil::STAGE_HEIGHT, 767);
    EXPECT_EQ(AlignUtil::screenCenter(), platform::Point(511.5, 383.5));
    EXPECT_EQ(AlignUtil::stageRect(), platform::Rectangle(0, 0, 1023, 767));
}

// The diagonal in inches decides, and 6 or more is a tablet. 360 by 480 at 100 dots per inch is
// 3.6 by 4.8, diagonal exactly 6.0, while one pixel less in width falls just below and is a phone.
TEST_F(DeviceFactsTest, PhoneOrTablet) {
    struct Case {
        double width, height, dotsPerInch;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {640, 960, 326, "phone"},    // 1.96 by 2.94 inches, diagonal 3.5
        {768, 1024, 132, "tablet"},  // diagonal 9.7
        {360, 480, 100, "tablet"},   // diagonal exactly 6.0
        {359, 480, 100, "phone"},
        {0, 600, 100, "tablet"},  // exactly 6 with no rounding on the way
        {1080, 1920, 420, "phone"},
        {1080, 2340, 420, "tablet"},  // 6.1 inches: a large phone counts as a tablet
    };
    for (const Case& c : cases) {
        DeviceFacts facts;
        facts.dotsPerInch = c.dotsPerInch;
        ViewUtil::setDeviceFacts(facts);
        EXPECT_EQ(ViewUtil::getMobileDeviceType(c.width, c.height), c.expected) << c.width << "x" << c.height;
    }
}

// The checks have an order. A non-mobile call gives "FB" even when a platform is forced; then a
// non-empty forced text gives "Amazon", whatever it says; only after that does the system
// description decide, with "OtherOS" for what it does not recognise.
TEST_F(DeviceFactsTest, PlatformCode) {
    struct Case {
        std::string osDescription;
        std::string forced;
        bool mobile;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"iPhone OS 14.4 iPhone12,1", "", true, "iOS"},
        {"Linux 4.14.190-perf", "", true, "Android"},
        {"Linux 6.1.0-18-amd64 x86_64", "", true, "Android"},  // this desktop
        {"Windows 10", "", true, "OtherOS"},
        {"Linux 4.14", "yes", true, "Amazon"},
        {"iPhone OS 14.4 iPhone12,1", "amazon", true, "Amazon"},
        {"Linux 4.14", "yes", false, "FB"},
        {"Windows 10", "", false, "FB"},
    };
    for (const Case& c : cases) {
        DeviceFacts facts;
        facts.osDescription = c.osDescription;
        ViewUtil::setDeviceFacts(facts);
        ViewUtil::PLATFORM_FORCED = c.forced;
        EXPECT_EQ(ViewUtil::getPlatform(c.mobile), c.expected)
            << c.osDescription << " forced '" << c.forced << "'";
    }
}

// Without a source the real machine's facts are used, so this holds only where the system
// description leads to "Android", as the Linux ones above do. It also shows that getPlatform
// treats a call without an argument as mobile.
TEST_F(DeviceFactsTest, ThisDesktopCountsAsAndroid) {
    ViewUtil::setDeviceFactsSource(nullptr);
    EXPECT_EQ(ViewUtil::getPlatform(), "Android");
}

TEST_F(DeviceFactsTest, IosPlatformInfoParsesTheSystemDescription) {
    ViewUtil::setDeviceFacts(iPhone());
    Value info = ViewUtil::getPlatformInfo(true);
    // Comparing the dumped text fixes the order of the keys as well as their values. "iOS 14.4"
    // takes its version out of the description.
    EXPECT_EQ(info.dump(), Value({{"platform", "iOS"},
                                  {"model", "iPhone12,1"},
                                  {"brand", "Apple"},
                                  {"manufacturer", "Apple"},
                                  {"os", "iOS 14.4"},
                                  {"browser", ""},
                                  {"runtime", "33.1 Mobile"}})
                               .dump());
}

TEST_F(DeviceFactsTest, AndroidPlatformInfoComesFromTheDeviceRecord) {
    ViewUtil::setDeviceFacts(androidPhone());
    Value info = ViewUtil::getPlatformInfo(true);
    EXPECT_EQ(info["platform"], "Android");
    EXPECT_EQ(info["manufacturer"], "Maker");
    EXPECT_EQ(info["model"], "M-2000");
    // Brand and os are both the plain platform name here: neither the manufacturer nor the kernel
    // version in the description gets in.
    EXPECT_EQ(info["brand"], "Android");
    EXPECT_EQ(info["os"], "Android");
    EXPECT_EQ(info["runtime"], "33.1 Mobile Debug");
}

// The browser text is a name plus whatever follows its mark in the user agent up to the next
// space, which is why the Internet Explorer case keeps its semicolon. The Chrome agent also
// contains "Safari/", so Chrome has to be recognised before Safari. For Safari and Opera the
// number after the name counts, not the one after "Version/". An unknown agent gives empty text.
TEST_F(DeviceFactsTest, WebPlatformInfoNamesTheBrowser) {
    struct Case {
        std::string userAgent;
        std::string browser;
    };
    const std::vector<Case> cases = {
        {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.6099.71 "
         "Safari/537.36",
         "Chrome 120.0.6099.71"},
        {"Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0", "Firefox 121.0"},
        {"Mozilla/5.0 (Macintosh) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.1 Safari/605.1.15",
         "Safari 605.1.15"},
        {"Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1)", "Internet Explorer 8.0;"},
        {"Opera/9.80 (Windows NT 6.0) Presto/2.12.388 Version/12.14", "Opera 9.80"},
        {"curl/8.0", ""},
    };
    for (const Case& c : cases) {
        DeviceFacts facts;
        facts.osDescription = "Windows 10";
        // The user agent is used only when the page bridge is available; the next test leaves this
        // unset and gets no browser.
        facts.pageBridgeAvailable = true;
        facts.userAgent = c.userAgent;
        ViewUtil::setDeviceFacts(facts);
        Value info = ViewUtil::getPlatformInfo(false);
        EXPECT_EQ(info["platform"], "FB");
        EXPECT_EQ(info["browser"], c.browser) << c.userAgent;
        EXPECT_EQ(info["os"], "Windows 10");
    }
}

TEST_F(DeviceFactsTest, WithoutPageBridgeOrOnOtherSystemsOnlyPlatformAndRuntime) {
    DeviceFacts facts;
    facts.osDescription = "Windows 10";
    facts.userAgent = "Chrome/1";
    facts.runtimeVersion = "1.0";
    facts.playerType = "Desktop";
    ViewUtil::setDeviceFacts(facts);
    for (bool mobile : {false, true}) {
        Value info = ViewUtil::getPlatformInfo(mobile);
        EXPECT_EQ(info["platform"], mobile ? "OtherOS" : "FB");
        EXPECT_EQ(info["runtime"], "1.0 Desktop");
        // The keys must be present with empty text: a missing key would read as null and not equal
        // "".
        for (const char* key : {"model", "brand", "manufacturer", "os", "browser"})
            EXPECT_EQ(info[key], "") << key;
    }
}

// Forcing the platform leaves the model empty although the device record has one, so forced
// answers do not mix in facts of the real device.
TEST_F(DeviceFactsTest, ForcedPlatformInfoCarriesNoDeviceDetails) {
    ViewUtil::setDeviceFacts(androidPhone());
    ViewUtil::PLATFORM_FORCED = "1";
    Value info = ViewUtil::getPlatformInfo(true);
    EXPECT_EQ(info["platform"], "Amazon");
    EXPECT_EQ(info["model"], "");
}

TEST_F(DeviceFactsTest, DeviceRecord) {
    ViewUtil::setDeviceFacts(iPhone());
    DeviceInfoVO info = ViewUtil::getMobileDeviceInfo();
    EXPECT_EQ(
        info.toObject().dump(),
        Value({{"os", "iOS"}, {"manufacturer", "Apple"}, {"model", "iPhone12,1"}, {"name", "Anna's phone"}})
            .dump());

    DeviceFacts missing = iPhone();
    // The other fields stay filled, so this flag alone must blank all four texts.
    missing.deviceDescriptionAvailable = false;
    ViewUtil::setDeviceFacts(missing);
    EXPECT_EQ(ViewUtil::getMobileDeviceInfo().toObject(),
              (Value{{"os", ""}, {"manufacturer", ""}, {"model", ""}, {"name", ""}}));
}

// An exception from the source must not reach the caller. The facts then count as empty, and an
// empty system description leads to "OtherOS".
TEST_F(DeviceFactsTest, AFailingDeviceAnswersWithEmptyTexts) {
    ViewUtil::setDeviceFactsSource(
        []() -> DeviceFacts { throw std::runtime_error("extension not supported"); });
    EXPECT_EQ(ViewUtil::getMobileDeviceInfo().manufacturer(), "");
    EXPECT_EQ(ViewUtil::getPlatform(), "OtherOS");
    EXPECT_EQ(ViewUtil::getPlatformInfo()["model"], "");
}

// Filling converts to text: the number 5 becomes "5", while null and an absent manufacturer both
// become "". The extra "brand" key does no harm.
TEST_F(DeviceFactsTest, DeviceRecordFillsFromAPlainObject) {
    auto info =
        GenericVO::make<DeviceInfoVO>({{"os", "Android"}, {"model", 5}, {"name", nullptr}, {"brand", "x"}});
    EXPECT_EQ(info.os(), "Android");
    EXPECT_EQ(info.model(), "5");
    EXPECT_EQ(info.name(), "");
    EXPECT_EQ(info.manufacturer(), "");
}

}  // namespace
}  // namespace dromly
