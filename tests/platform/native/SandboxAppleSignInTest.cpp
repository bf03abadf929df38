/*
 * Checks that the sandbox sign-in reports credentials, failures and revocation through three
 * separate signals, each from advance() rather than from the call itself. The outcome of each
 * signIn() is scripted in advance.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/native/SandboxAppleSignIn.h"

using namespace platform;
using Step = SandboxService::Step;

TEST(SandboxAppleSignInTest, SignInGivesACredentialOrTheCancelAndErrorCodes) {
    LogCapture log;
    SandboxAppleSignIn apple("001.apple.user");
    std::vector<AppleCredential> credentials;
    std::vector<NativeResult> failures;
    int revoked = 0;
    apple.succeeded().add([&](const AppleCredential& c) { credentials.push_back(c); });
    apple.failed().add([&](const NativeResult& r) { failures.push_back(r); });
    apple.revoked().add([&] { ++revoked; });

    apple.script("signIn", Step::answer(100));
    apple.signIn();
    apple.advance(50);
    EXPECT_TRUE(credentials.empty());
    apple.advance(50);
    ASSERT_EQ(credentials.size(), 1u);
    EXPECT_EQ(credentials[0].user, "001.apple.user");
    EXPECT_FALSE(credentials[0].identityToken.empty());
    // The log must not hold the token or the code, since both are credentials.
    EXPECT_FALSE(log.contains(credentials[0].identityToken));
    EXPECT_FALSE(log.contains(credentials[0].authorizationCode));

    // Scripted steps are taken in order, one per signIn(): first the cancel, then the error with
    // its own code 1004. The third call is made with sign-in unsupported and fails with 1000.
    apple.script("signIn", Step::cancel());
    apple.script("signIn", Step::fail("no network", "1004"));
    apple.signIn();
    apple.signIn();
    apple.setSupported(false);
    apple.signIn();
    apple.revoke();
    apple.advance(0);
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures[0].errorCode, AppleSignIn::CANCELED);
    EXPECT_EQ(failures[1].errorCode, "1004");
    EXPECT_EQ(failures[2].errorCode, "1000");
    EXPECT_EQ(revoked, 1);
    EXPECT_EQ(credentials.size(), 1u);
}
