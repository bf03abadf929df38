// The lives package rows, as a lives shop of a build that sells them would
// lay them out: the application started as `main` starts it, the rows in a
// list over the map, their tick boxes in one radio group.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/managers/AssetsManager.h"
#include "core/managers/LayersManager.h"
#include "core/ui/Group.h"
#include "core/ui/RadioGroup.h"
#include "core/utils/AlignUtil.h"
#include "single/Context.h"
#include "single/model/LivesModel.h"
#include "single/model/vos/ProductVO.h"
#include "single/view/components/LifeItem.h"
#include "tests/support/GameRunFixture.h"

namespace dromly {
namespace {

// Lays three lives package rows over the running map and checks which of them can be chosen, how
// they look and whether they fit the stage. Each test loads the lives first and then calls
// layRows, so the rows are built against the lives it is about. Touches go through tapRow, and the
// radio group answers with the index of the chosen row. The window size comes from a virtual
// method, so the phone's tests run the same set-up on a smaller stage.
class LifeItemsInTheGame : public testing::GameRunFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startOnTheMapWithNetwork(window()));
        // The config is registered again with seven slots. A player with five slots can then still
        // buy one, and a player with seven has reached the limit.
        platform::Value config = Context::config();
        config["MAX_LIVES_SLOTS"] = 7;
        Context::registerConfig(config);
    }
    void TearDown() override {
        // The list hangs on a layer of the running game, so it comes off before the base class
        // tears the game down. It is null when a test ended before layRows.
        if (_list)
            _list->removeFromParent(true);
        GameRunFixture::TearDown();
    }
    virtual Options::WindowSize window() const { return {768, 1024}; }

    // The award is either a word, as in "refill" and "slot", or a number of lives, as in 1.
    static ProductsModel::Product package(const char* locale, const char* price, platform::Value award,
                                          bool active = true) {
        return GenericVO::makeShared<ProductVO>(
            {{"locale", locale}, {"priceDisplay", price}, {"award", std::move(award)}, {"active", active}});
    }
    // The refill, one life and one more slot, in a row over the map.
    void layRows(bool lifeOnSale = true) {
        _list = std::make_shared<Group>(Group::HORIZONTAL_LAYOUT, 16);
        const ProductsModel::Product products[] = {package("lives_package_refill", "$0.99", "refill"),
                                                   package("lives_package_life", "$0.49", 1, lifeOnSale),
                                                   package("lives_package_slot", "$1.99", "slot")};
        // Rows and tick boxes are added in the same order, so the index given to tapRow can be
        // compared with group.selectedIndex().
        for (int i = 0; i < 3; ++i) {
            rows.push_back(std::make_shared<LifeItem>(i, products[i]));
            _list->addChild(rows.back());
            group.addButton(rows.back()->selector());
        }
        // The layout runs before the centring, which needs the final width: a list 600 wide on a
        // stage of 768 would start at 84.
        _list->updateLayout();
        _list->setX((float(AlignUtil::STAGE_WIDTH) - _list->width()) / 2);
        _list->setY(float(AlignUtil::STAGE_HEIGHT) / 3);
        Context::layersManager().getLayer(LayersManager::PANELS_LAYER)->addChild(_list);
        frames(2);
    }
    // The finger on the row's name, away from its tick box.
    void tapRow(int index) { tap(*rows[index]->txtDescription()); }

    std::vector<std::shared_ptr<LifeItem>> rows;
    RadioGroup group;

private:
    std::shared_ptr<Group> _list;
};

class LifeItemsOnAPhone : public LifeItemsInTheGame {
protected:
    Options::WindowSize window() const override { return {450, 800}; }
};

TEST_F(LifeItemsInTheGame, WithFullLivesTheRefillIsFadedAndCannotBeChosen) {
    fullLives();
    layRows();
    LifeItem& refill = *rows[0];
    EXPECT_FALSE(refill.active());
    EXPECT_FLOAT_EQ(refill.alpha(), 0.6f);
    EXPECT_FALSE(refill.selector()->isEnabled());
    tapRow(0);
    EXPECT_EQ(group.selectedIndex(), -1) << "a faded row takes no touch";
    EXPECT_TRUE(rows[2]->active()) << "five slots of seven: a slot still adds one";
    EXPECT_FLOAT_EQ(rows[2]->alpha(), 1.0f);
}

TEST_F(LifeItemsInTheGame, AFingerAnywhereOnARowChoosesItAndLightsItUp) {
    // Two lives in five slots leave both the refill and the single life something to add, so the
    // choice can move from one row to the other.
    Context::livesModel().loadLives({{"lives", 2}, {"lifeSlots", 5}, {"freeLives", 0}});
    layRows();
    ASSERT_TRUE(rows[0]->active()) << "two lives of five: the refill adds three";
    const platform::TexturePtr plainCard = Context::assetsManager().getTexture("panels/currencyItem");
    const platform::TexturePtr litCard = Context::assetsManager().getTexture("panels/currencyItemActive");
    const platform::TexturePtr litSlot = Context::assetsManager().getTexture("panels/currencyItemSlotActive");
    tapRow(0);
    EXPECT_EQ(group.selectedIndex(), 0);
    EXPECT_EQ(rows[0]->support()->texture(), litCard);
    EXPECT_EQ(rows[0]->slot()->texture(), litSlot);
    tapRow(1);
    EXPECT_EQ(group.selectedIndex(), 1) << "one row chosen at a time";
    EXPECT_EQ(rows[0]->support()->texture(), plainCard) << "the row left goes back to its plain card";
    EXPECT_EQ(rows[1]->support()->texture(), litCard);
}

TEST_F(LifeItemsInTheGame, EverySlotThereOrAProductSwitchedOffLeavesItsRowFaded) {
    // Three lives in seven slots keep the refill useful and leave no slot to sell. The life row
    // would still add a life, so its fading comes from the product's own switch.
    Context::livesModel().loadLives({{"lives", 3}, {"lifeSlots", 7}, {"freeLives", 0}});
    layRows(false);
    EXPECT_TRUE(rows[0]->active());
    EXPECT_FALSE(rows[2]->active()) << "seven slots is the most there is";
    EXPECT_FALSE(rows[1]->active()) << "the store switched the product off";
    rows[2]->setActive(true);
    EXPECT_FALSE(rows[2]->active()) << "switching it on cannot offer what adds nothing";
    tapRow(1);
    EXPECT_EQ(group.selectedIndex(), -1);
}

TEST_F(LifeItemsInTheGame, OnATabletTheRowsStandWhole) {
    Context::livesModel().loadLives({{"lives", 2}, {"lifeSlots", 5}, {"freeLives", 0}});
    // With the life product off and the refill tapped, the picture holds a chosen, a faded and a
    // plain row together.
    layRows(false);
    tapRow(0);
    screenshot("life_items_tablet.png");
    for (const auto& row : rows) {
        EXPECT_EQ(row->txtDescription()->textBounds().height > 0, true);
        expectOnTheStage(*row);
    }
    EXPECT_FALSE(logged("missing texture"));
}

TEST_F(LifeItemsOnAPhone, OnAPhoneTheRowsStandWhole) {
    fullLives();
    layRows();
    tapRow(1);
    screenshot("life_items_phone.png");
    for (const auto& row : rows)
        expectOnTheStage(*row);
    EXPECT_FALSE(logged("missing texture"));
}

}  // namespace
}  // namespace dromly
