// A product's prices as the store's price texts give them.
#include <gtest/gtest.h>

#include <string>

#include "single/model/vos/ProductVO.h"

namespace dromly::testing {
namespace {

TEST(ProductVOTest, PricesOfTheStoresTexts) {
    // The cut is a percentage added to the price: 4.99 with 100 gives 9.98, and with 50 the 7.485
    // comes out as 7.48. A comma before three digits groups thousands, so "1,299" is 1299, while
    // in "4,99 €" it marks the decimals. A currency without a known code, such as "US$", stands
    // for its own code.
    struct Case {
        const char* text;
        int32_t cut;
        double price;
        const char* currency;
        const char* code;
        bool currencyFirst;
        double cutOffPrice;
        const char* cutOffText;
    } cases[] = {
        {"$4.99", 0, 4.99, "$", "USD", true, 4.99, "$4.99"},
        {"4,99 €", 0, 4.99, "€", "EUR", false, 4.99, "4.99€"},
        {"1,299", 0, 1299, "", "", true, 1299, "1299"},
        {"$4.99", 100, 4.99, "$", "USD", true, 9.98, "$9.98"},
        {"4,99 €", 100, 4.99, "€", "EUR", false, 9.98, "9.98€"},
        {"$4.99", 50, 4.99, "$", "USD", true, 7.48, "$7.48"},
        {"£5", 50, 5, "£", "GBP", true, 7.5, "£7.5"},
        {"US$ 1.234,50", 0, 1234.5, "US$", "US$", true, 1234.5, "US$1234.5"},
    };
    for (const Case& c : cases) {
        ProductVO product;
        product.setPriceCut(c.cut);
        product.setPriceDisplay(c.text);
        // The cut and the text must both be set before this call, which derives the values checked
        // below.
        product.updatePrice();
        EXPECT_DOUBLE_EQ(product.price(), c.price) << c.text;
        EXPECT_EQ(product.currency(), c.currency) << c.text;
        EXPECT_EQ(product.currencyCode(), c.code) << c.text;
        EXPECT_EQ(product.isCurrencyBeforePrice(), c.currencyFirst) << c.text;
        EXPECT_DOUBLE_EQ(product.cutOffPrice(), c.cutOffPrice) << c.text << " cut " << c.cut;
        // The text is rebuilt from the number, so the space before € and closing zeros are gone:
        // 7.5, not 7.50.
        EXPECT_EQ(product.cutOffPriceDisplay(), c.cutOffText) << c.text << " cut " << c.cut;
    }
}

TEST(ProductVOTest, WithoutAPriceTextThePricesStayEmptyAndASetOldPriceWins) {
    ProductVO product;
    product.setPriceCut(50);
    // Without a price text there is nothing to add the cut to, so the price stays 0 and the text
    // empty.
    product.updatePrice();
    EXPECT_EQ(product.price(), 0);
    EXPECT_EQ(product.cutOffPriceDisplay(), "");
    product.setPriceDisplay("$2");
    product.updatePrice();
    // 2 plus 50 percent is 3.
    EXPECT_EQ(product.cutOffPriceDisplay(), "$3");
    product.setDefaultPriceDisplay("$3.50");
    // The set text wins at once, with no further updatePrice, and keeps its closing zero.
    EXPECT_EQ(product.cutOffPriceDisplay(), "$3.50");
}

TEST(ProductVOTest, TheRecordFillsFromAPlainObject) {
    // The unknown key must not disturb the fields around it.
    auto product = GenericVO::make<ProductVO>(
        platform::Value::parse(R"({"id": "1002", "platformId": "store.c2", "priceCut": 50, "active": true,
                                   "award": {"coins": 550}, "unknown": 1})"));
    EXPECT_EQ(product.id(), "1002");
    EXPECT_EQ(product.platformId(), "store.c2");
    EXPECT_EQ(product.priceCut(), 50);
    EXPECT_TRUE(product.active());
    EXPECT_EQ(product.award()["coins"], 550);
    // An absent campaign reads as no value, not as an empty text.
    EXPECT_EQ(product.campaignId(), std::nullopt);
    EXPECT_EQ(product.toObject()["platformId"], "store.c2");
}

}  // namespace
}  // namespace dromly::testing
