/*
 * Turns a delivered social request into a gift message and binds the message's keys to its
 * members. The request is nested while the message is flat, so fromRequest picks the values out of
 * the nested maps and hands them to makeShared under the keys that fieldTable lists.
 */
#include "single/model/vos/MessageVO.h"

namespace dromly {

namespace {

// The member of a nested map, or null when the map or the member is missing.
platform::Value member(const platform::Value& map, const char* key) {
    // A null result can be passed back in as the map, so lookups chain without checks: a request
    // without "data" gives a null gift.
    if (!map.is_object())
        return nullptr;
    auto found = map.find(key);
    return found == map.end() ? platform::Value() : *found;
}

}  // namespace

std::shared_ptr<MessageVO> MessageVO::fromRequest(const platform::Value& request) {
    platform::Value data = member(request, "data");
    platform::Value gift = member(data, "gift");
    // Both a missing gift and an empty text mean there is no message, so callers must expect a
    // null pointer.
    if (gift.is_null() || (gift.is_string() && gift.get<std::string>().empty()))
        return nullptr;
    platform::Value to = member(request, "to");
    platform::Value from = member(request, "from");
    // These keys must match those in fieldTable. "accepted" is not among them, so a new message
    // starts from the member's default, false.
    return makeShared<MessageVO>({{"requestId", member(request, "id")},
                                  {"targetId", member(to, "id")},
                                  {"targetName", member(to, "name")},
                                  {"senderId", member(from, "id")},
                                  {"senderName", member(from, "name")},
                                  {"gift", gift},
                                  {"quantity", member(data, "qty")}});
}

const GenericVO::Fields& MessageVO::fieldTable() const {
    static const Fields table = Fields()
                                    .add("requestId", &MessageVO::_requestId)
                                    .add("gift", &MessageVO::_gift)
                                    .add("quantity", &MessageVO::_quantity)
                                    .add("targetName", &MessageVO::_targetName)
                                    .add("targetId", &MessageVO::_targetId)
                                    .add("senderName", &MessageVO::_senderName)
                                    .add("senderId", &MessageVO::_senderId)
                                    .add("accepted", &MessageVO::_accepted);
    return table;
}

}  // namespace dromly
