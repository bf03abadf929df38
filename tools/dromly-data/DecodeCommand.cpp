/*
 * Turns one AMF3 file into a line of JSON text. The bytes are read whole, inflated when they look
 * like a zlib stream, decoded and printed. Each step gives a value or an error, and the first
 * error ends the run before anything is printed.
 */
#include "DecodeCommand.h"

#include <ostream>

#include "DataTool.h"
#include "InputFile.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/JsonText.h"
#include "platform/codec/Zlib.h"

namespace dromly::datatool {

int DecodeCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        return DataTool::usage(err);
    }
    const std::string& path = args.front();
    auto bytes = InputFile::read(path);
    if (!bytes) {
        return DataTool::fail(err, bytes.error());
    }
    if (platform::Zlib::looksCompressed(bytes.value())) {
        auto inflated = platform::Zlib::inflate(bytes.value());
        if (!inflated) {
            return DataTool::fail(err, path + ": " + inflated.error());
        }
        // From here on a compressed file and a plain one are handled alike.
        bytes = std::move(inflated);
    }
    auto value = platform::Amf3::decode(bytes.value());
    if (!value) {
        return DataTool::fail(err, path + ": " + value.error());
    }
    out << platform::JsonText::write(value.value()) << '\n';
    return out.flush() ? DataTool::OK : DataTool::fail(err, "cannot write the output");
}

}  // namespace dromly::datatool
