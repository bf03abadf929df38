/*
 * Shows a story as numbered picture pages with a caption, arrows and a close button that leads
 * back to the map. next() and previous() check the range and hand over to turn(), which swaps the
 * page at once or, on mobile, slides the container out, swaps the page off stage and slides it in.
 * setPage() is the one place where picture, caption and arrows change, and it ends in layout().
 * The _moving flag ties these together: it blocks further turns and keeps layout() from moving a
 * sliding container.
 */
#include "single/view/screens/StoryScreen.h"

#include <algorithm>
#include <utility>

#include "core/events/ScreenEvent.h"
#include "core/managers/AssetsManager.h"
#include "core/managers/LangManager.h"
#include "core/managers/LayoutManager.h"
#include "core/ui/Button.h"
#include "core/utils/AlignUtil.h"
#include "core/utils/LogUtil.h"
#include "core/utils/ViewUtil.h"
#include "core/vos/TextStyle.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/tween/Tweener.h"
#include "single/Context.h"
#include "single/controller/AssetsMap.h"
#include "single/events/AdEvent.h"
#include "single/events/UserEvent.h"
#include "single/view/GameApp.h"

namespace dromly {

namespace {

using DO = platform::DisplayObject;

std::string key(const std::string& part) {
    return StoryScreen::LAYOUT_KEY + "." + part;
}

// A missing texture is logged and returned as null; setPage() then keeps the picture it has.
platform::TexturePtr textureOf(const std::string& name) {
    platform::TexturePtr texture = Context::assetsManager().getTexture(name);
    if (!texture)
        LogUtil::log(StoryScreen::LAYOUT_KEY, "missing texture", name);
    return texture;
}

// A square stage counts as portrait, so its page is fitted by height.
bool landscape() {
    return AlignUtil::STAGE_WIDTH > AlignUtil::STAGE_HEIGHT;
}

// How far the design puts a control from the stage's right edge.
float fromRightEdge(const std::string& layoutKey) {
    // With a design 2000 wide and a control at x = 1850 this gives 150, which layoutButtons()
    // takes off the real stage width.
    return LayoutManager::getDefaultLayoutSize().x - LayoutManager::askPoint(layoutKey).x;
}

}  // namespace

StoryScreen::StoryScreen() {
    listen(true);
}

StoryScreen::~StoryScreen() {
    listen(false);
}

// Subscribes or unsubscribes, doing nothing when already in the wanted state, so the constructor
// and build() may both ask for it. The locale listener is added on mobile only, but removal covers
// both events without asking the platform.
void StoryScreen::listen(bool add) {
    if (add == _listening || !Context::hasInstance())
        return;
    _listening = add;
    platform::EventDispatcher* bus = Context::dispatcher();
    if (add) {
        bus->addEventListener(ScreenEvent::RESIZE, this, &StoryScreen::onResize);
        if (Context::isMobile())
            bus->addEventListener(UserEvent::LOCALE_CHANGE, this, &StoryScreen::onLocaleChange);
    } else {
        bus->removeEventListener(ScreenEvent::RESIZE, this, &StoryScreen::onResize);
        bus->removeEventListener(UserEvent::LOCALE_CHANGE, this, &StoryScreen::onLocaleChange);
    }
}

void StoryScreen::dispose() {
    listen(false);
    // The tweener works on the container and its callbacks use this screen, so pending motion is
    // stopped before disposal. The cast yields the same DisplayObject address that turn() gives
    // the tweener as its target.
    if (_pageContainer && Context::hasInstance())
        Context::tweener().killTweensOf(static_cast<const DO*>(_pageContainer.get()));
    Screen::dispose();
}

Screen::AssetList StoryScreen::getRequiredAssets(const platform::Value&) {
    AssetList assets = AssetsMap::getCommonAssets();
    const AssetList story = AssetsMap::getStoryAssets();
    assets.insert(assets.end(), story.begin(), story.end());
    return assets;
}

Screen::AssetList StoryScreen::getAssetsToUnload() {
    // Only the story's own assets: the common ones required above are left off this list.
    return AssetsMap::getStoryAssets();
}

// Each showing starts at page 1 with no motion left from the last one. A slide that is killed does
// not reach its completion callback, so _moving is cleared by hand; otherwise turn() would keep
// refusing.
void StoryScreen::show(const platform::Value& initObj) {
    Screen::show(initObj);
    if (!_created)
        build();
    // The pages are whatever the story atlases hold.
    _pageCount = static_cast<int32_t>(Context::assetsManager().getTextures(PAGE_PREFIX).size());
    if (_pageCount == 0)
        LogUtil::log(LAYOUT_KEY, "missing texture", PAGE_PREFIX + "1");
    if (_pageContainer)
        Context::tweener().killTweensOf(static_cast<const DO*>(_pageContainer.get()));
    _moving = false;
    setPage(1);
}

// The exit ad is triggered here rather than in close(), so it is tied to hiding the screen and not
// to the button.
void StoryScreen::hide() {
    AdEvent exit(AdEvent::TRIGGER_AD, {{"trigger", EXIT_TRIGGER}});
    Context::dispatcher()->dispatchEvent(exit);
    Screen::hide();
}

void StoryScreen::unbuild() {
    listen(false);
    // Motion is stopped while the container still exists; after the resets below, a null
    // _pageContainer makes turn() return early.
    if (_pageContainer)
        Context::tweener().killTweensOf(static_cast<const DO*>(_pageContainer.get()));
    Screen::unbuild();
    _pageContainer.reset();
    _page.reset();
    _caption.reset();
    _nextButton.reset();
    _previousButton.reset();
    _closeButton.reset();
    _moving = false;
}

// The buttons are children of the screen, not of the container, so they neither slide nor scale
// with the page and lie above it. The caption is only created here; setPage() puts it into the
// container.
void StoryScreen::build() {
    _created = true;
    listen(true);
    _pageContainer = std::make_shared<platform::Sprite>();
    addChild(_pageContainer);
    _caption = ViewUtil::createTextFieldFromStyle(LayoutManager::askStyle(key("txtCaption")));
    _caption->setTouchable(false);

    _nextButton =
        Button::createButton(textureOf(SCROLL_TEXTURE), [this](const Button::Arguments&) { next(); });
    _previousButton =
        Button::createButton(textureOf(SCROLL_TEXTURE), [this](const Button::Arguments&) { previous(); });
    // One arrow drawn pointing right serves both ways.
    _previousButton->setScaleX(-1);
    _closeButton =
        Button::createButton(textureOf(CLOSE_TEXTURE), [this](const Button::Arguments&) { close(); });
    for (const auto& button : {_nextButton, _previousButton, _closeButton})
        addChild(button);
}

// Does not check the range; callers do. The caption and arrows change even if the picture is
// missing. With no pages at all, page 1 shows neither arrow, as 1 is not below 0 and not above 1.
void StoryScreen::setPage(int32_t page) {
    _currentPage = page;
    platform::TexturePtr texture = textureOf(PAGE_PREFIX + std::to_string(page));
    if (texture) {
        if (!_page) {
            _page = std::make_shared<platform::Image>(texture);
            _page->setTouchable(false);
            // Index 0 keeps the picture beneath the caption, even if a missing texture let the
            // caption go in first.
            _pageContainer->addChildAt(_page, 0);
        } else {
            _page->setTexture(texture);
            // Pages may differ in size, and an image keeps its old dimensions when only its
            // texture is replaced.
            _page->readjustSize();
        }
    }
    LangManager& lang = Context::langManager();
    const std::string caption = CAPTION_PREFIX + std::to_string(page);
    // A page without a caption key gets an empty text, which also clears the previous page's
    // caption.
    _caption->setText(lang.hasKey(caption) ? lang.getLang(caption) : std::string());
    if (!_caption->parent())
        _pageContainer->addChild(_caption);
    LayoutManager::apply(_caption.get(), key("txtCaption"));
    _nextButton->setVisible(page < _pageCount);
    _previousButton->setVisible(page > 1);
    layout();
}

// The page fills the stage's height (in landscape its width), centred.
void StoryScreen::layout() {
    const float stageWidth = static_cast<float>(AlignUtil::STAGE_WIDTH);
    const float stageHeight = static_cast<float>(AlignUtil::STAGE_HEIGHT);
    if (_page) {
        _pageContainer->setScale(1);
        const float width = _page->width(), height = _page->height();
        // On a 900 by 1600 stage a 1200 by 2000 page gets scale 0.8 and becomes 960 wide, so it
        // rests at x = -30 with 30 cut off on each side.
        const float scale = landscape() ? stageWidth / width : stageHeight / height;
        _pageContainer->setScale(scale);
        _restPosition = {(stageWidth - width * scale) / 2, (stageHeight - height * scale) / 2};
        // During a turn only the resting place is updated; setting x here would make the sliding
        // page jump. slideIn() reads the new value when it starts.
        if (!_moving) {
            _pageContainer->setX(_restPosition.x);
            _pageContainer->setY(_restPosition.y);
        }
        // Passed in the page's own units, since the caption scales with the container: in the
        // example above 900 / 0.8 = 1125 of the 1200 are in view.
        fitCaption(std::min(width, stageWidth / scale));
    }
    layoutButtons();
}

// A stage narrower than the page shows its middle: the caption keeps within
// what is in view.
void StoryScreen::fitCaption(float visibleWidth) {
    const platform::Rectangle box = LayoutManager::askRectangle(key("txtCaption"));
    // With 1125 of 1200 units visible the view begins at 37.5, plus the margin. The design's x is
    // kept unless it lies further left than that.
    const float left = (_page->width() - visibleWidth) / 2 + CAPTION_MARGIN;
    _caption->setX(std::max(box.x, left));
    _caption->setWidth(std::min(box.width, visibleWidth - 2 * CAPTION_MARGIN));
}

void StoryScreen::layoutButtons() {
    const float stageWidth = static_cast<float>(AlignUtil::STAGE_WIDTH);
    const float stageHeight = static_cast<float>(AlignUtil::STAGE_HEIGHT);
    const float middle = stageHeight / 2;
    const platform::Point previousAt = LayoutManager::askPoint(key("previousButton"));
    // Mirrored, the arrow's left edge is its x minus its width.
    _previousButton->setX(previousAt.x + _previousButton->width());
    _previousButton->setY(middle - _previousButton->height() / 2);
    // Whatever the stage's shape, the way on stays at its right edge.
    _nextButton->setX(stageWidth - fromRightEdge(key("nextButton")));
    _nextButton->setY(middle - _nextButton->height() / 2);
    const platform::Point closeAt = LayoutManager::askPoint(key("closeButton"));
    _closeButton->setX(stageWidth - fromRightEdge(key("closeButton")));
    _closeButton->setY(closeAt.y);
}

void StoryScreen::next() {
    if (_currentPage < _pageCount)
        turn(1);
}

void StoryScreen::previous() {
    if (_currentPage > 1)
        turn(-1);
}

// Forward the page leaves to the left and the next comes in from the right;
// back the other way round.
void StoryScreen::turn(int32_t direction) {
    // Refusing a turn during a turn also protects the range, since _currentPage changes only at
    // the swap: two quick taps on page 4 of 5 would both pass the check in next() and end on page
    // 6.
    if (_moving || !_pageContainer)
        return;
    if (!Context::isMobile()) {
        setPage(_currentPage + direction);
        return;
    }
    // Set before any motion so that the layout() inside the delayed setPage() leaves x alone.
    _moving = true;
    platform::Tweener& tweener = Context::tweener();
    DO& container = *_pageContainer;
    const float stageWidth = static_cast<float>(AlignUtil::STAGE_WIDTH);
    const float width = container.width();
    // Both ends lie fully off stage. For a container 960 wide on a 900 stage, going forward leaves
    // to -960 and enters from 1860; going back swaps the two.
    const float out = direction > 0 ? -width : stageWidth + width;
    const float in = direction > 0 ? stageWidth + width : -width;
    tweener.to(container, SLIDE_SECONDS,
               {platform::TweenProperty::of(container, "x", &DO::x, &DO::setX, out)});
    tweener.delayedCall(
        SWAP_DELAY,
        [this, direction, in] {
            // The page is swapped before the container is moved to its entry side, so the new
            // picture's scale and resting place are ready when slideIn() runs.
            setPage(_currentPage + direction);
            _pageContainer->setX(in);
        },
        &container, lifetime());
    tweener.delayedCall(
        SLIDE_IN_DELAY, [this] { slideIn(); }, &container, lifetime());
}

// Ends at the resting place worked out for the new page, which can differ from the old one's if
// the sizes differ. Turning is possible again only once this slide completes.
void StoryScreen::slideIn() {
    DO& container = *_pageContainer;
    platform::TweenVars vars;
    vars.onComplete = [this] { _moving = false; };
    Context::tweener().to(container, SLIDE_SECONDS,
                          {platform::TweenProperty::of(container, "x", &DO::x, &DO::setX, _restPosition.x)},
                          std::move(vars));
}

void StoryScreen::close() {
    ScreenEvent change(ScreenEvent::CHANGE_SCREEN, {{"screenName", GameApp::MAP_SCREEN}});
    Context::dispatcher()->dispatchEvent(change);
}

// Listening starts in the constructor, so a resize may come before build() has made the buttons
// that layout() uses without a null test.
void StoryScreen::onResize(platform::Event&) {
    if (_created)
        layout();
}

// The caption of the page in view, in the new language.
void StoryScreen::onLocaleChange(platform::Event&) {
    // Before the first show no pages have been counted, so there is no caption to renew.
    if (_created && _pageCount > 0)
        setPage(_currentPage);
}

}  // namespace dromly
