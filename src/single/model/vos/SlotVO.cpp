/*
 * Reads the object type out of a cell code and binds the code to its record key.
 */
#include "single/model/vos/SlotVO.h"

#include <cctype>

namespace dromly {

int32_t SlotVO::objectType() const {
    // For "j-12" reading starts at 1, the sign moves it to 2, and the digits give -12.
    std::size_t at = hasJelly() ? 1 : 0;
    bool negative = false;
    if (at < _content.size() && (_content[at] == '+' || _content[at] == '-'))
        negative = _content[at++] == '-';
    int64_t id = 0;
    for (; at < _content.size() && std::isdigit(static_cast<unsigned char>(_content[at])); ++at) {
        id = id * 10 + (_content[at] - '0');
        // Checked after each digit, so a long run of digits cannot overflow the 64-bit sum.
        if (id > INT32_MAX)
            return 0;
    }
    return static_cast<int32_t>(negative ? -id : id);
}

const GenericVO::Fields& SlotVO::fieldTable() const {
    static const Fields table = Fields().add("content", &SlotVO::_content);
    return table;
}

}  // namespace dromly
