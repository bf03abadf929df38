/*
 * Checks that a rating prompt is shown and counted, unless a scripted failure or a missing store
 * holds it back.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/native/SandboxStoreRating.h"

using namespace platform;

TEST(SandboxStoreRatingTest, ThePromptShowsUnlessTheStoreDeclinesOrIsMissing) {
    LogCapture log;
    SandboxStoreRating rating;
    EXPECT_TRUE(rating.requestReview());
    EXPECT_TRUE(log.contains("rating prompt shown"));
    rating.script("review", SandboxService::Step::fail());
    EXPECT_FALSE(rating.requestReview());
    rating.setSupported(false);
    EXPECT_FALSE(rating.supported());
    EXPECT_FALSE(rating.requestReview());
    // Three requests were made, but only the first one counts.
    EXPECT_EQ(rating.promptsShown(), 1);
}
