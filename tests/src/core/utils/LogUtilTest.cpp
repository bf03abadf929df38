/*
 * Checks the lines LogUtil writes by catching them in _lines through a replaced console, which the
 * fixture removes again after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utils/LogUtil.h"

using namespace dromly;

namespace {

class LogUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogUtil::setConsole([this](const std::string& line) { _lines.push_back(line); });
    }
    void TearDown() override {
        LogUtil::setConsole({});
        LogUtil::DEBUG_CONSOLE_LOGGING = true;
    }
    std::vector<std::string> _lines;
};

TEST_F(LogUtilTest, ArgumentsAreJoinedByCommasIntoOneLine) {
    LogUtil::log("loaded", 3, 1.5, true, platform::Value(nullptr), std::string("x y"));
    // An array is flattened into the same comma list, without brackets.
    LogUtil::log(-2, false, platform::Value::array({1, "a"}));
    // A call without arguments still writes one empty line.
    LogUtil::log();
    EXPECT_EQ(_lines, (std::vector<std::string>{"loaded,3,1.5,true,null,x y", "-2,false,1,a", ""}));
}

TEST_F(LogUtilTest, TheDebugConsoleSwitchSilencesIt) {
    LogUtil::DEBUG_CONSOLE_LOGGING = false;
    LogUtil::log("hidden");
    EXPECT_TRUE(_lines.empty());
}

}  // namespace
