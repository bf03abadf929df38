#include "BuildCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>

#include "DataTool.h"
#include "TableSource.h"
#include "platform/codec/Amf3.h"
#include "platform/codec/Zlib.h"

namespace dromly::datatool {

namespace fs = std::filesystem;

namespace {

// Written beside the target and renamed over it, so a failed or interrupted
// build never leaves half a game data file for the package.
bool writeWhole(const fs::path& target, const platform::Bytes& bytes) {
    fs::path partial = target;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            return false;
    }
    std::error_code error;
    fs::rename(partial, target, error);
    if (error)
        fs::remove(partial, error);
    return !error;
}

}  // namespace

int BuildCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2)
        return DataTool::usage(err);
    const fs::path dir = args[0];
    const fs::path target = args[1];
    std::error_code error;
    if (!fs::is_directory(dir, error))
        return DataTool::fail(err, dir.string() + ": not a folder of game data sources");

    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    if (error)
        return DataTool::fail(err, dir.string() + ": " + error.message());
    // Sorted, so the same sources always give the same bytes.
    std::sort(files.begin(), files.end());

    platform::Value tables = platform::Value::object();
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        if (!TableSource::isTableName(name))
            return DataTool::fail(err, file.string() + ":1:1: " + name + " is not an upper-case table name");
        auto table = TableSource::read(file);
        if (!table)
            return DataTool::fail(err, table.error());
        tables[name] = std::move(table).value();
    }
    if (tables.empty())
        return DataTool::fail(err, dir.string() + ": no table sources (NAME.json)");

    auto bytes = platform::Amf3::encode(tables);
    if (bytes)
        bytes = platform::Zlib::deflate(bytes.value());
    if (!bytes)
        return DataTool::fail(err, target.string() + ": " + bytes.error());
    if (!writeWhole(target, bytes.value()))
        return DataTool::fail(err, target.string() + ": cannot write the game data file");
    out << "dromly-data: " << tables.size() << " tables, " << bytes.value().size() << " bytes, "
        << target.string() << '\n';
    return DataTool::OK;
}

}  // namespace dromly::datatool
