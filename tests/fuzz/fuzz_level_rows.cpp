// Feeds arbitrary text to the reading of one row of the game data's LEVELS:
// the row checker, and for a row it takes the level record and the level
// built from it. Besides the sanitizers' findings it checks what the reader
// promises: a row it refuses says why, and a level it takes has a number from
// 1 on and a rectangular layout no larger than the board can show.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/utils/LogUtil.h"
#include "single/model/BoardConfig.h"
#include "single/model/Serializer.h"
#include "single/model/vos/LevelVO.h"

using dromly::BoardConfig;
using dromly::LevelVO;
using dromly::Serializer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool quiet = [] {
        dromly::LogUtil::setConsole([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const platform::Value row = platform::Value::parse(
        reinterpret_cast<const char*>(bytes), reinterpret_cast<const char*>(bytes) + size, nullptr, false);
    if (row.is_discarded())
        return 0;
    if (std::optional<std::string> fault = Serializer::findRowFault(row)) {
        if (fault->empty())
            std::abort();
        return 0;
    }
    const LevelVO level = dromly::GenericVO::make<LevelVO>(Serializer::deserializeLevel(row));
    if (level.number() < 1)
        std::abort();
    const auto& layout = level.layout();
    if (layout.size() > static_cast<std::size_t>(BoardConfig::MAX_LAYOUT_ROWS))
        std::abort();
    for (const auto& cells : layout) {
        if (cells.size() != layout.front().size() ||
            cells.size() > static_cast<std::size_t>(BoardConfig::MAX_LAYOUT_COLUMNS))
            std::abort();
        for (const auto& cell : cells)
            (void)cell.objectType();
    }
    return 0;
}
