/*
 * Compiles a folder of JSON sources into one game data file. The tables are read into a single
 * object, the list tables are added to it, and the whole is encoded, compressed and written in one
 * go. The target is touched only in that last step, so a bad source leaves an earlier file as it
 * was. The first problem ends the build with a message on the error stream and a status from
 * DataTool.
 */
#include "BuildCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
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
        // The flush brings out a failed open or write before the rename. The block around it
        // closes the stream first, as some platforms do not rename an open file.
        if (!out.flush())
            return false;
    }
    std::error_code error;
    fs::rename(partial, target, error);
    if (error)
        fs::remove(partial, error);
    return !error;
}

// The JSON files of a folder, sorted, so the same sources always give the
// same bytes.
std::optional<std::vector<fs::path>> jsonFiles(const fs::path& dir, std::error_code& error) {
    std::vector<fs::path> files;
    // When the folder cannot be opened the iterator starts at its end, so the loop is skipped and
    // `error` tells the failure from an empty folder.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    if (error)
        return std::nullopt;
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int BuildCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // DIR and OUT, then three arguments for each list: 2, 5 or 8 pass, 3 or 4 do not. This also
    // keeps args[i + 1] and args[i + 2] inside the list in the loop below.
    if (args.size() < 2 || args.size() % 3 != 2)
        return DataTool::usage(err);
    const fs::path dir = args[0];
    const fs::path target = args[1];
    std::error_code error;
    if (!fs::is_directory(dir, error))
        return DataTool::fail(err, dir.string() + ": not a folder of game data sources");
    auto files = jsonFiles(dir, error);
    if (!files)
        return DataTool::fail(err, dir.string() + ": " + error.message());

    platform::Value tables = platform::Value::object();
    for (const fs::path& file : *files) {
        // The file name without its extension is the table's name, so renaming a source renames
        // the table.
        const std::string name = file.stem().string();
        if (!TableSource::isTableName(name))
            return DataTool::fail(err, file.string() + ":1:1: " + name + " is not an upper-case table name");
        auto table = TableSource::read(file);
        if (!table)
            return DataTool::fail(err, table.error());
        tables[name] = std::move(table).value();
    }
    // Tested before the lists are added, so a build needs at least one table file of its own;
    // lists alone do not make one.
    if (tables.empty())
        return DataTool::fail(err, dir.string() + ": no table sources (NAME.json)");
    // Lists come after the table files, so a list with the name of a table file takes that table's
    // place.
    for (std::size_t i = 2; i < args.size(); i += 3) {
        if (args[i] != "--list")
            return DataTool::usage(err);
        // addListTable has already written its message, so only the status is left to return.
        if (!addListTable(args[i + 1], args[i + 2], tables, err))
            return DataTool::BAD_INPUT;
    }

    // Compression runs only on a successful encoding, and the one test after it reports the
    // failure of either step.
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

bool BuildCommand::addListTable(const std::string& name, const fs::path& dir, platform::Value& tables,
                                std::ostream& err) {
    if (!TableSource::isTableName(name)) {
        DataTool::fail(err, name + " is not an upper-case table name");
        return false;
    }
    std::error_code error;
    // A missing folder and one that cannot be read both end as no list and share the message
    // below. A folder without JSON files is accepted and gives an empty table.
    auto files = fs::is_directory(dir, error) ? jsonFiles(dir, error) : std::nullopt;
    if (!files) {
        DataTool::fail(err, dir.string() + ": not a folder of " + name + " entries");
        return false;
    }
    platform::Value list = platform::Value::array();
    // Entries follow the order of their paths compared as text, so 10.json comes before 2.json.
    for (const fs::path& file : *files) {
        auto entry = TableSource::read(file);
        if (!entry) {
            DataTool::fail(err, entry.error());
            return false;
        }
        list.push_back(std::move(entry).value());
    }
    tables[name] = std::move(list);
    return true;
}

}  // namespace dromly::datatool
