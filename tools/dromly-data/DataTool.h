#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace dromly::datatool {

// `dromly-data COMMAND ARGS...`: looks inside the files the game reads and
// writes. Each command is one entry of the table in DataTool.cpp and one class
// beside it.
class DataTool {
public:
    // Exit statuses: 0 done, 1 the input was bad, 2 the command line was.
    static inline constexpr int OK = 0;
    static inline constexpr int BAD_INPUT = 1;
    static inline constexpr int BAD_USAGE = 2;

    using Run =
        std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)>;
    struct Command {
        std::string name;
        std::string usage;
        Run run;
    };

    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static const std::vector<Command>& commands();

    // One line on standard error, the way every command reports bad input.
    static int fail(std::ostream& err, const std::string& message);
    static int usage(std::ostream& err);
};

}  // namespace dromly::datatool
