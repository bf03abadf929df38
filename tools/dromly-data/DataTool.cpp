/*
 * Runs the command named by the first argument and hands it the rest. One table holds each
 * command's name, usage text and function, so dispatch and help both follow from it and a new
 * command needs only a row there. Bad calls end in usage(), bad input in fail(), and both return
 * the exit status to pass on.
 */
#include "DataTool.h"

#include <exception>
#include <ostream>

#include "BuildCommand.h"
#include "DecodeCommand.h"
#include "EncodeCommand.h"

namespace dromly::datatool {

const std::vector<DataTool::Command>& DataTool::commands() {
    static const std::vector<Command> COMMANDS = {
        {"decode", "decode FILE            print an AMF3 file (zlib-compressed or not) as JSON",
         DecodeCommand::run},
        {"encode", "encode [--zlib] FILE   write a JSON file as AMF3 (compressed with --zlib)",
         EncodeCommand::run},
        {"build",
         "build DIR OUT [--list NAME FOLDER]...  compile the tables DIR/NAME.json (and each list table NAME "
         "of the JSON files of FOLDER) into the game data file OUT",
         BuildCommand::run},
    };
    return COMMANDS;
}

int DataTool::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        return usage(err);
    }
    if (args.size() == 1 && (args.front() == "--help" || args.front() == "-h")) {
        // Help that was asked for goes to the normal output and counts as success, so the status
        // of usage() is dropped.
        usage(out);
        return 0;
    }
    for (const Command& command : commands()) {
        if (command.name == args.front()) {
            // An exception that escapes a command becomes an ordinary message and the bad input
            // status instead of ending the program.
            try {
                return command.run(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
            } catch (const std::exception& error) {
                return fail(err, error.what());
            }
        }
    }
    // No command has this name.
    return usage(err);
}

int DataTool::fail(std::ostream& err, const std::string& message) {
    err << "dromly-data: " << message << '\n';
    return BAD_INPUT;
}

// Returns the status for a bad call, so commands can print the help and leave in one statement.
int DataTool::usage(std::ostream& err) {
    err << "usage: dromly-data COMMAND ARGS...\n";
    for (const Command& command : commands()) {
        err << "  dromly-data " << command.usage << '\n';
    }
    return BAD_USAGE;
}

}  // namespace dromly::datatool
