#include "platform/codec/TitleInitial.h"
#include "platform/codec/Utf8.h"

namespace platform {

// The web build has no ICU: its initials come from the table, which the
// desktop's tests hold to ICU's answers.
std::string Utf8::capitalInitial(std::string_view text, const std::string& language) {
    return TitleInitial::of(repaired(text), language);
}

}  // namespace platform
