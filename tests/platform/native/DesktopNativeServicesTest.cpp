/*
 * Drives billing, social login and local notifications through a single DesktopNativeServices
 * object. Requests are made on each service, then one update() call moves them all on and their
 * answers are checked.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/native/DesktopNativeServices.h"

using namespace platform;

TEST(DesktopNativeServicesTest, OneUpdateDrivesEveryServiceAndTheStoreSellsWhatItIsAsked) {
    LogCapture log;
    DesktopNativeServices natives;
    std::vector<std::string> seen;
    natives.billing().events().add([&](const BillingEvent& e) {
        seen.push_back(e.type);
        if (e.type == Billing::PRODUCTS_LOADED)
            seen.push_back(e.products.at(0).priceText);
    });
    int logins = 0;
    natives.socialNetwork().loginSucceeded().add([&](const AccessToken&, const SocialProfile&) { ++logins; });
    natives.localNotifications().authorisation().setStatus(AuthorisationStatus::Authorised);

    natives.billing().setup("key");
    natives.socialNetwork().logIn({"public_profile"});
    natives.localNotifications().schedule({111, "a", "Lives", "full", "", 60});
    natives.update(1000);
    natives.billing().queryProducts({"coins_pack_3"});
    // By this call the products asked for after the first update have loaded, and the notification
    // scheduled with 60 has been delivered.
    natives.update(61000);
    // Two events give three entries, because only the products answer adds its price. No product
    // was added here, so coins_pack_3 carries the open catalogue's price.
    EXPECT_EQ(seen, (std::vector<std::string>{Billing::SETUP_SUCCESS, Billing::PRODUCTS_LOADED,
                                              DesktopNativeServices::OPEN_CATALOGUE_PRICE}));
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(natives.localNotifications().delivered().size(), 1u);

    natives.billing().purchase("coins_pack_3");
    natives.update(62000);
    EXPECT_TRUE(natives.billing().owned("coins_pack_3"));
}
