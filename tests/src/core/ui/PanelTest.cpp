/*
 * Checks the life of a Panel: creation, building its frame from layout data and textures,
 * announcing itself, asking to be closed, and disposal. The fixture fills the static texture
 * source and layout data that panels read, and puts a panel under a holder whose listeners record
 * the events that bubble up from it. Tests call init for the whole sequence or build for the frame
 * alone, then check the event log, the child list and the captured console lines. Closing only
 * sends an event and stores a callback; disposal is what runs that callback.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/events/PanelEvent.h"
#include "core/managers/LayoutManager.h"
#include "core/managers/TextureSource.h"
#include "core/ui/Button.h"
#include "core/ui/Panel.h"
#include "core/utils/LogUtil.h"
#include "platform/display/Image.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Sprite.h"

namespace dromly::testing {
namespace {

using platform::Value;
using Log = std::vector<std::string>;

// The named textures a panel frame asks for, each its own size.
class Shelf : public TextureSource {
public:
    // Unknown names yield null, which is how a test makes a texture missing.
    platform::TexturePtr getTexture(const std::string& name) override {
        auto found = textures.find(name);
        return found == textures.end() ? nullptr : found->second;
    }
    void add(const std::string& name, float width, float height) {
        textures[name] = platform::Texture::empty(width, height);
    }
    std::map<std::string, platform::TexturePtr> textures;
};

// Builds its frame from the layout key "TestPanel" with the given elements.
class FramedPanel : public Panel {
public:
    // The log is held by reference, so it has to outlive the panel.
    FramedPanel(Log& log, Value elements = nullptr) : _log(log), _elements(std::move(elements)) {}

    void build() { createCommonChildren("TestPanel", "Hello", _elements); }
    void announce() { announceContentReady(); }

protected:
    // The entries before and after the announcement show whether listeners run inside the call or
    // later.
    void createChildren() override {
        _log.push_back("createChildren");
        build();
        announceContentReady();
        _log.push_back("after announce");
    }

private:
    Log& _log;
    Value _elements;
};

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Collects log lines so that tests can check both the warnings that must appear and those
        // that must not.
        LogUtil::setConsole([this](const std::string& line) { console.push_back(line); });
        for (auto [name, w, h] :
             std::vector<std::tuple<std::string, float, float>>{{"panels/panelBack", 300, 200},
                                                                {"panels/header", 280, 40},
                                                                {"panels/closeSupport", 50, 50},
                                                                {"panels/closeButton", 40, 40},
                                                                {"panels/star", 20, 20},
                                                                {"art/ribbon", 90, 30}})
            shelf.add(name, w, h);
        // A plain pointer to a member of this fixture; TearDown resets it before the shelf is
        // destroyed.
        Panel::ASSETS_MANAGER = &shelf;
        // TestPanel has an entry for all the parts the tests use, PlainPanel only a support. The
        // grid decides whether the support is nine-sliced.
        LayoutManager::LAYOUT_DATA = Value::parse(R"({
            "TestPanel": {
                "offsets": {"x": 7, "y": -3},
                "support": {"x": 10, "y": 20, "grid": {"x": 20, "y": 20, "width": 10, "height": 10}},
                "header": {"x": 5, "y": 1},
                "star": {"x": 40, "y": 41},
                "ribbon": {"x": 60, "y": 61},
                "closeSupport": {"x": 250, "y": 0},
                "closeButton": {"x": 255, "y": 5},
                "txtTitle": {"font": "font_bold", "size": 30, "width": 200, "height": 40, "x": 50, "y": 2}
            },
            "PlainPanel": {"support": {"x": 1, "y": 2}}
        })");
        // The listeners sit on the parent, so they hear only what bubbles up from a panel inside
        // it.
        for (const auto& type : {PanelEvent::ON_CREATE, PanelEvent::ON_CONTENT_READY, PanelEvent::ON_CLOSE})
            holder->addEventListener(
                type, platform::EventListener([this](platform::Event& event) {
                    // The reference cast throws if an event of another class arrives, which fails
                    // the test.
                    auto& panelEvent = dynamic_cast<PanelEvent&>(event);
                    EXPECT_TRUE(event.bubbles());
                    // The suffix appears only when the event names the fixture's own panel as its
                    // source.
                    log.push_back(event.type() + (panelEvent.panel() == panel ? " from panel" : ""));
                }));
        holder->addChild(panel);
    }
    // The layout data, the texture source and the console hook are static, and the hook captures
    // this fixture. Left in place, they would leak into the next test or point at a destroyed
    // object.
    void TearDown() override {
        LayoutManager::LAYOUT_DATA = Value::object();
        Panel::ASSETS_MANAGER = nullptr;
        LogUtil::setConsole({});
    }

    Shelf shelf;
    // Declared before the panel, which takes a reference to it: members are built in this order
    // and destroyed in reverse.
    Log log;
    Log console;
    std::shared_ptr<platform::Sprite> holder = std::make_shared<platform::Sprite>();
    std::shared_ptr<FramedPanel> panel = std::make_shared<FramedPanel>(log);
};

TEST_F(PanelTest, InitAnnouncesCreationThenBuildsAndOpensInsideItsOwnAnnouncement) {
    EXPECT_FALSE(panel->ready);
    panel->init();
    // The ready event is logged before "after announce", so it is delivered synchronously, within
    // createChildren.
    EXPECT_EQ(log, (Log{"onPanelCreate from panel", "createChildren", "onContentReady from panel",
                        "after announce"}));
    EXPECT_TRUE(panel->ready);
}

TEST_F(PanelTest, ConstructionDefaults) {
    Panel plain;
    ASSERT_TRUE(plain.offsets.has_value());
    EXPECT_EQ(plain.offsets->x, 0);
    EXPECT_EQ(plain.offsets->y, 0);
    EXPECT_EQ(plain.transitionDuration, -1);
    EXPECT_FALSE(plain.ready);
    EXPECT_FALSE(plain.sounds.has_value());
    EXPECT_EQ(plain.commonElements["supportTexture"], "panels/panelBack");
    EXPECT_EQ(plain.commonElements["decorations"], Value::array());
    plain.init();  // the base builds nothing and never announces
    EXPECT_FALSE(plain.ready);
    EXPECT_EQ(plain.numChildren(), 0);
}

TEST_F(PanelTest, CloseStoresTheLastCallbackWhichRunsOnceAtDisposal) {
    panel->init();
    log.clear();
    int first = 0, second = 0;
    // Both calls send a close event, but the second callback replaces the first instead of joining
    // it.
    panel->close([&] { ++first; });
    panel->close([&] { ++second; });
    EXPECT_EQ(log, (Log{"onPanelClose from panel", "onPanelClose from panel"}));
    EXPECT_EQ(first + second, 0);  // not when asked, only when gone
    panel->dispose();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The callback was used up by the first disposal, so a second one must not run it again.
    panel->dispose();
    EXPECT_EQ(second, 1);
}

TEST_F(PanelTest, CloseWithoutCallbackClearsTheStoredOne) {
    int called = 0;
    panel->close([&] { ++called; });
    // A close without an argument still counts as the latest request, so it stores an empty
    // callback over the earlier one.
    panel->close();
    panel->dispose();
    EXPECT_EQ(called, 0);
}

TEST_F(PanelTest, DisposeReleasesContentAndFieldsBeforeTheCallback) {
    panel->init();
    // Filled in so that the callback below can see disposal empty them.
    panel->initObj = {{"id", 1}};
    panel->transition = {{"alpha", 0}};
    auto* support = panel->support();
    ASSERT_NE(support, nullptr);
    bool clearedFirst = false;
    // Looks at the panel from inside its own disposal. By then the children, the part accessors
    // and the opener's data must be gone, so a callback may not rely on them.
    panel->close([&] {
        clearedFirst = panel->numChildren() == 0 && panel->support() == nullptr &&
                       panel->header() == nullptr && panel->txtTitle() == nullptr && !panel->decorations() &&
                       panel->initObj.is_null() && panel->transition.is_null() && panel->disposed();
    });
    panel->dispose();
    EXPECT_TRUE(clearedFirst);
    // Disposal also takes the panel out of the holder, which cuts the path for its events.
    EXPECT_EQ(panel->parent(), nullptr);
    log.clear();
    panel->close();  // detached: nothing travels up any more
    EXPECT_TRUE(log.empty());
}

TEST_F(PanelTest, DisposeOfAPanelThatNeverBuiltAnything) {
    // None of the frame parts exist here, so disposal must cope with all of them being null, and
    // with being called twice.
    Panel plain;
    plain.dispose();
    plain.dispose();
    EXPECT_TRUE(plain.disposed());
}

TEST_F(PanelTest, FrameIsBuiltInOrderFromTheLayout) {
    // A decoration is either a plain name, used for both the layout entry and the picture under
    // panels/, or an object naming the layout and the texture separately.
    panel->commonElements["decorations"] =
        Value::array({"star", {{"layout", "ribbon"}, {"texture", "art/ribbon"}}});
    panel->build();
    // Support, header, two decorations, close support, close button and title make seven. Child
    // order is drawing order, so the support lies at the back and the title in front.
    ASSERT_EQ(panel->numChildren(), 7);
    auto* support = dynamic_cast<platform::Scale9Image*>(panel->getChildAt(0));
    ASSERT_NE(support, nullptr) << "a support with a grid is nine-sliced";
    EXPECT_EQ(panel->support(), support);
    EXPECT_EQ(support->x(), 10);
    EXPECT_EQ(support->y(), 20);
    EXPECT_EQ(panel->getChildAt(1), panel->header());
    // The header is created and placed but starts hidden.
    EXPECT_FALSE(panel->header()->visible());
    ASSERT_TRUE(panel->decorations().has_value());
    auto& decorations = *panel->decorations();
    ASSERT_EQ(decorations.size(), 2u);
    EXPECT_EQ(panel->getChildAt(2), decorations.at("star").get());
    EXPECT_EQ(panel->getChildAt(3), decorations.at("ribbon").get());
    EXPECT_EQ(decorations.at("star")->x(), 40);
    EXPECT_EQ(decorations.at("ribbon")->width(), 90);
    EXPECT_FALSE(decorations.at("star")->touchable());
    EXPECT_EQ(panel->getChildAt(4), panel->closeSupport());
    EXPECT_EQ(panel->closeSupport()->x(), 250);
    EXPECT_EQ(panel->getChildAt(5), panel->closeButton());
    EXPECT_EQ(panel->closeButton()->x(), 255);
    EXPECT_EQ(panel->closeButton()->upSkin(), shelf.textures.at("panels/closeButton"));
    EXPECT_EQ(panel->getChildAt(6), panel->txtTitle());
    EXPECT_EQ(panel->txtTitle()->text(), "Hello");
    EXPECT_EQ(panel->txtTitle()->x(), 50);
}

// What a completed tap on the button runs.
void tap(Button& button) {
    // Calls the stored action with the button's own parameters, so no touch has to be simulated.
    button.action()(button.actionParams());
}

TEST_F(PanelTest, CloseButtonAsksToCloseTheBareWay) {
    panel->init();
    log.clear();
    int called = 0;
    panel->close([&] { ++called; });  // a callback stored before is cleared by the button
    ASSERT_NE(panel->closeButton(), nullptr);
    tap(*panel->closeButton());
    // One event comes from the direct close call above, the other from the tap.
    EXPECT_EQ(log, (Log{"onPanelClose from panel", "onPanelClose from panel"}));
    panel->dispose();
    EXPECT_EQ(called, 0);
    EXPECT_EQ(panel->closeButton(), nullptr);
}

TEST_F(PanelTest, CloseButtonRunsTheOpenersCallbackInsteadOfClosing) {
    class OwnClose : public Panel {
    public:
        // A subclass opens up the build step and hands over the callback as the last argument.
        void build(CloseCallback onClose) {
            createCommonChildren("TestPanel", "", nullptr, std::move(onClose));
        }
    };
    auto own = std::make_shared<OwnClose>();
    // Placed under the holder so that a close event would reach the log; otherwise the empty log
    // below would prove nothing.
    holder->addChild(own);
    int asked = 0;
    own->build([&] { ++asked; });
    ASSERT_NE(own->closeButton(), nullptr);
    tap(*own->closeButton());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(log.empty()) << "the callback decides; nothing asks to close";
}

TEST_F(PanelTest, ElementsWithEmptyCloseButtonSuppressIt) {
    // An empty name switches a part off. Only the button goes; the support behind it has its own
    // entry and stays.
    auto bare = std::make_shared<FramedPanel>(log, Value{{"closeButton", ""}});
    bare->build();
    EXPECT_EQ(bare->closeButton(), nullptr);
    EXPECT_NE(bare->closeSupport(), nullptr);
}

TEST_F(PanelTest, SupportWithoutGridIsAPlainImage) {
    class Plain : public Panel {
    public:
        void build() { createCommonChildren("PlainPanel"); }
    };
    Plain plain;
    plain.build();
    // PlainPanel's layout has no other entries, so the support is the only child.
    ASSERT_EQ(plain.numChildren(), 1);
    EXPECT_EQ(dynamic_cast<platform::Scale9Image*>(plain.support()), nullptr);
    EXPECT_NE(dynamic_cast<platform::Image*>(plain.support()), nullptr);
    EXPECT_EQ(plain.support()->y(), 2);
    EXPECT_EQ(plain.header(), nullptr);
    EXPECT_FALSE(plain.decorations().has_value());
}

TEST_F(PanelTest, OpenersOffsetsWinOverTheLayoutsOnlyWhenGiven) {
    // The constructor's (0, 0) counts as given, so the layout's (7, -3) is ignored.
    panel->build();  // offsets (0, 0) as constructed
    EXPECT_EQ(panel->offsets->x, 0);
    EXPECT_EQ(panel->offsets->y, 0);
    auto without = std::make_shared<FramedPanel>(log);
    // Only offsets without any value let the layout supply them.
    without->offsets.reset();
    without->build();
    ASSERT_TRUE(without->offsets.has_value());
    EXPECT_EQ(without->offsets->x, 7);
    EXPECT_EQ(without->offsets->y, -3);
}

TEST_F(PanelTest, ElementsRenameOrSuppressFrameParts) {
    auto renamed = std::make_shared<FramedPanel>(
        log,
        Value{
            {"closeSupport", ""}, {"closeSupportTexture", ""}, {"support", "header"}, {"unknownPart", "x"}});
    renamed->build();
    EXPECT_EQ(renamed->closeSupport(), nullptr);
    // Names that commonElements does not already have are dropped, not added.
    EXPECT_FALSE(renamed->commonElements.contains("unknownPart"));
    EXPECT_EQ(renamed->commonElements["support"], "header");
    // The support now stands where the header's layout puts it, without a grid.
    ASSERT_NE(renamed->support(), nullptr);
    EXPECT_EQ(renamed->support()->x(), 5);
    EXPECT_EQ(dynamic_cast<platform::Scale9Image*>(renamed->support()), nullptr);
}

TEST_F(PanelTest, AMissingTextureLeavesItsPartOutAndSaysSo) {
    // The layout entry for the header remains, so this tests the missing picture alone. The rest
    // of the frame must still be built, with exactly one line logged.
    shelf.textures.erase("panels/header");
    panel->build();
    EXPECT_EQ(panel->header(), nullptr);
    EXPECT_NE(panel->support(), nullptr);
    EXPECT_EQ(console, (Log{"Panel,missing texture,panels/header"}));
}

TEST_F(PanelTest, MissingLayoutKeysLeaveTheFrameOut) {
    // A part without a layout entry is skipped silently, unlike one without a texture.
    LayoutManager::LAYOUT_DATA = Value::object();
    panel->offsets.reset();
    panel->build();
    EXPECT_EQ(panel->numChildren(), 0);
    // With no layout to supply them, the offsets stay empty and do not fall back to (0, 0).
    EXPECT_FALSE(panel->offsets.has_value());
    EXPECT_TRUE(console.empty());
}

}  // namespace
}  // namespace dromly::testing
