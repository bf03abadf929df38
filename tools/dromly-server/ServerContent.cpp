#include "ServerContent.h"

namespace dromly::server {

namespace {

// Every price and prize is in the game's own currencies and boosters.
const char* DEFAULTS = R"json({
  "newPlayer": {"coins": 500, "cash": 0, "lives": 5, "lifeSlots": 5, "locale": "en",
                "username": "Guest", "photoPath": "anonymous"},
  "freeLifeTime": 1800,
  "endGameSecondsPerLevel": 86400,
  "dailyBonus": {
    "cooldown": 86400,
    "config": {
      "spinCost": 20, "spinCostCurrency": "coins",
      "returnDays": [], "returnDaysCurrency": "coins",
      "friendBonus": 0, "friendBonusCurrency": "coins", "maxFriendsBonus": 0,
      "payTable": [
        {"id": 1, "combination": [0, 0, 0], "award": {"coins": 50, "cash": 0, "helper": ""}},
        {"id": 2, "combination": [1, 1, 1], "award": {"coins": 100, "cash": 0, "helper": ""}},
        {"id": 3, "combination": [2, 2, 2], "award": {"coins": 0, "cash": 0, "helper": "life"}},
        {"id": 4, "combination": [3, 3, 3], "award": {"coins": 250, "cash": 0, "helper": ""}},
        {"id": 5, "combination": [4, 4, 4], "award": {"coins": 0, "cash": 1, "helper": ""}}
      ]
    }
  },
  "products": {
    "coinsPanel": {"packages": [
      {"id": "coins_1", "platformId": "com.tolvane.dromly.coins1", "award": {"coins": 100}, "price": "$0.99",
       "priceCut": "", "locale": "en_US", "tag": "", "specialSale": false},
      {"id": "coins_2", "platformId": "com.tolvane.dromly.coins2", "award": {"coins": 550}, "price": "$4.99",
       "priceCut": "", "locale": "en_US", "tag": "popular", "specialSale": false},
      {"id": "coins_3", "platformId": "com.tolvane.dromly.coins3", "award": {"coins": 1200}, "price": "$9.99",
       "priceCut": "", "locale": "en_US", "tag": "best", "specialSale": false}
    ]},
    "livesPanel": {"packages": [
      {"id": "lives_1", "platformId": "com.tolvane.dromly.lives1", "award": {"lives": 5}, "price": "$0.99",
       "priceCut": "", "locale": "en_US", "tag": "", "specialSale": false}
    ]}
  },
  "ads": {"switch": false, "showAds": false, "reportPurchases": false, "networks": [], "triggers": []},
  "autoPop": {},
  "config": {
    "third_party_login": {"apple_login": {"iOS": true, "Android": false},
                          "facebook_login": {"iOS": true, "Android": true},
                          "guest_login": {"iOS": true, "Android": true}},
    "selectAllFriends": 1,
    "enableLifeGift": true,
    "crossPromoEndpoint": "",
    "awsInitEndpoint": "",
    "awsXpromoInitEndpoint": "",
    "awsXpromoRelayEndpoint": "",
    "isBrowserAWSCompat": false
  }
})json";

}  // namespace

const platform::Value& ServerContent::defaults() {
    static const platform::Value parsed = platform::Value::parse(DEFAULTS);
    return parsed;
}

}  // namespace dromly::server
