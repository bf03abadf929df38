#pragma once

#include <cstdint>
#include <string>

#include "core/vos/GenericVO.h"

namespace dromly {

// One cell of a level layout: its cell code as written, trimmed. The board
// reads the code; the map's thumbnails also skip cells that do not exist.
class SlotVO : public GenericVO {
public:
    static inline const std::string NO_CELL = "-";
    static constexpr char JELLY_PREFIX = 'j';

    SlotVO() = default;
    explicit SlotVO(std::string content) : _content(std::move(content)) {}

    const std::string& content() const { return _content; }
    void setContent(std::string content) { _content = std::move(content); }
    // "-" is an empty cell on the board and nothing at all on a thumbnail.
    bool exists() const { return _content != NO_CELL; }
    // A leading "j" puts jelly under the cell; only one is read, so "jj5" is
    // jelly over an empty cell.
    bool hasJelly() const { return !_content.empty() && _content.front() == JELLY_PREFIX; }
    // The object type id after the jelly prefix: an optional sign and the
    // digits that follow ("12x" is 12); 0 when the code holds no number or
    // one no id could be.
    int32_t objectType() const;

    const Fields& fieldTable() const override;

private:
    std::string _content;
};

}  // namespace dromly
