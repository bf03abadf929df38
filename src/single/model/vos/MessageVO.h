#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/vos/GenericVO.h"
#include "platform/value/Value.h"

namespace dromly {

// One gift a friend sent through the social network's requests.
class MessageVO : public GenericVO {
public:
    // The message of a delivered request {id, to {id, name}, from {id, name},
    // data {gift, qty}}; none when the request carries no gift.
    static std::shared_ptr<MessageVO> fromRequest(const platform::Value& request);

    const std::string& requestId() const { return _requestId; }
    const std::string& gift() const { return _gift; }
    int32_t quantity() const { return _quantity; }
    const std::string& targetName() const { return _targetName; }
    const std::string& targetId() const { return _targetId; }
    const std::string& senderName() const { return _senderName; }
    const std::string& senderId() const { return _senderId; }
    // Accepted in this run; the server forgets the request once accepted.
    bool accepted() const { return _accepted; }
    void setAccepted(bool accepted) { _accepted = accepted; }

    const Fields& fieldTable() const override;

private:
    std::string _requestId;
    std::string _gift;
    int32_t _quantity = 0;
    std::string _targetName;
    std::string _targetId;
    std::string _senderName;
    std::string _senderId;
    bool _accepted = false;
};

}  // namespace dromly
