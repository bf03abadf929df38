/*
 * Checks how a gift message is made from a platform request. The factory gives a pointer that is
 * null when the request names no gift, while missing people or a missing quantity only leave those
 * fields at their defaults.
 */
#include <gtest/gtest.h>

#include "single/model/vos/MessageVO.h"

namespace dromly {
namespace {

using platform::Value;

TEST(MessageVO, ARequestGivesItsIdPeopleGiftAndQuantity) {
    auto message = MessageVO::fromRequest(Value::parse(R"({"id": "req7", "to": {"id": "me1", "name": "Ann"},
        "from": {"id": "fb9", "name": "Bo"}, "data": {"gift": "life", "qty": "1"}})"));
    // Stops the test here on null, since the lines below dereference the message.
    ASSERT_TRUE(message);
    EXPECT_EQ(message->requestId(), "req7");
    EXPECT_EQ(message->targetId(), "me1");
    EXPECT_EQ(message->targetName(), "Ann");
    EXPECT_EQ(message->senderId(), "fb9");
    EXPECT_EQ(message->senderName(), "Bo");
    EXPECT_EQ(message->gift(), "life");
    // The quantity arrives as the text "1" and is read as a number.
    EXPECT_EQ(message->quantity(), 1);
    EXPECT_FALSE(message->accepted());
}

TEST(MessageVO, ARequestWithoutAGiftGivesNoMessage) {
    // The gift is absent, empty, or out of reach because data or the request itself is no map.
    for (const char* request :
         {R"({"id": "r1", "data": {"qty": "1"}})", R"({"id": "r1", "data": {"gift": ""}})", R"({"id": "r1"})",
          R"({"id": "r1", "data": "life"})", R"("r1")", "null"}) {
        // Names the request in a failure message, as all six share one check.
        SCOPED_TRACE(request);
        EXPECT_EQ(MessageVO::fromRequest(Value::parse(request)), nullptr);
    }
}

TEST(MessageVO, MissingPeopleLeaveTheirFieldsEmpty) {
    auto message = MessageVO::fromRequest(Value::parse(R"({"id": "r2", "data": {"gift": "booster1"}})"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->senderId(), "");
    EXPECT_EQ(message->targetName(), "");
    EXPECT_EQ(message->quantity(), 0);
}

}  // namespace
}  // namespace dromly
