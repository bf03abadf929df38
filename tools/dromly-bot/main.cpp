#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "LevelBot.h"
#include "core/utils/LogUtil.h"

int main(int argc, char** argv) {
    // Standard output carries only the runner's lines and standard error
    // only its reports. What the game itself says goes to standard error
    // when DROMLY_BOT_LOG is set, nowhere otherwise.
    std::ostream reports(std::cerr.rdbuf());
    std::streambuf* gameErrors = std::cerr.rdbuf();
    if (!std::getenv("DROMLY_BOT_LOG")) {
        dromly::LogUtil::setConsole([](const std::string&) {});
        std::cerr.rdbuf(nullptr);
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = dromly::bot::LevelBot::run(args, std::cout, reports);
    std::cerr.rdbuf(gameErrors);
    std::cerr.clear();
    return status;
}
