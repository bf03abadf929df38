/*
 * Turns one JSON file into AMF3 bytes on the output, the reverse of the decode command. Parsing,
 * encoding and the optional deflating all happen in memory, so bad input ends the run with a
 * message and no partial output.
 */
#include "EncodeCommand.h"

#include <ostream>

#include "DataTool.h"
#include "InputFile.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/JsonText.h"
#include "platform/codec/Zlib.h"

namespace dromly::datatool {

int EncodeCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool compress = false;
    std::vector<std::string> files;
    // The flag may stand before or after the file name, and repeating it changes nothing. Any
    // other argument counts as a file, so a misspelt option beside a file makes two and gets the
    // usage text.
    for (const std::string& arg : args) {
        if (arg == "--zlib") {
            compress = true;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 1) {
        return DataTool::usage(err);
    }
    const std::string& path = files.front();
    auto text = InputFile::read(path);
    if (!text) {
        return DataTool::fail(err, text.error());
    }
    auto value = platform::JsonText::parse(std::string(text.value().begin(), text.value().end()));
    if (!value) {
        return DataTool::fail(err, path + ": " + value.error());
    }
    auto bytes = platform::Amf3::encode(value.value());
    if (!bytes) {
        return DataTool::fail(err, path + ": " + bytes.error());
    }
    if (compress) {
        bytes = platform::Zlib::deflate(bytes.value());
        if (!bytes) {
            return DataTool::fail(err, path + ": " + bytes.error());
        }
    }
    out.write(reinterpret_cast<const char*>(bytes.value().data()),
              static_cast<std::streamsize>(bytes.value().size()));
    return out.flush() ? DataTool::OK : DataTool::fail(err, "cannot write the output");
}

}  // namespace dromly::datatool
