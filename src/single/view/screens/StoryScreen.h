#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ui/Screen.h"
#include "platform/display/Point.h"

namespace platform {
class Event;
class Image;
class Sprite;
class TextField;
}  // namespace platform

namespace dromly {

class Button;

// The picture story of the penguin village, opened from the map's buttons
// bar: one illustrated page at a time, turned by the arrows with a slide,
// each page with its caption in the player's language. Every show starts
// again at page 1; the close button goes back to the map, and leaving the
// story by any way tells the adverts model.
class StoryScreen : public Screen {
public:
    static inline const std::string PAGE_PREFIX = "storyScreen";
    static inline const std::string CAPTION_PREFIX = "story_page";
    static inline const std::string SCROLL_TEXTURE = "scrollButton";
    static inline const std::string CLOSE_TEXTURE = "panels/closeButton";
    static inline const std::string LAYOUT_KEY = "StoryScreen";
    static inline const std::string EXIT_TRIGGER = "StoryExit";

    // A page slides out, the next comes in after a short pause.
    static constexpr double SLIDE_SECONDS = 0.2;
    static constexpr double SWAP_DELAY = 0.22;
    static constexpr double SLIDE_IN_DELAY = 0.24;
    // The caption's least distance from the edges in view, in page units.
    static constexpr float CAPTION_MARGIN = 24;

    StoryScreen();
    ~StoryScreen() override;

    void show(const platform::Value& initObj = nullptr) override;
    void hide() override;
    AssetList getRequiredAssets(const platform::Value& initObj = nullptr) override;
    AssetList getAssetsToUnload() override;
    void dispose() override;

    // The page turns; a turn asked for while a page slides is ignored.
    void next();
    void previous();
    void close();

    int32_t currentPage() const { return _currentPage; }
    int32_t pageCount() const { return _pageCount; }
    bool moving() const { return _moving; }
    platform::Sprite* pageContainer() const { return _pageContainer.get(); }
    platform::Image* page() const { return _page.get(); }
    platform::TextField* caption() const { return _caption.get(); }
    Button* nextButton() const { return _nextButton.get(); }
    Button* previousButton() const { return _previousButton.get(); }
    Button* closeButton() const { return _closeButton.get(); }
    const platform::Point& restPosition() const { return _restPosition; }

private:
    void build();
    void unbuild() override;
    void setPage(int32_t page);
    void layout();
    void layoutButtons();
    void fitCaption(float visibleWidth);
    void turn(int32_t direction);
    void slideIn();
    void listen(bool add);
    void onResize(platform::Event& event);
    void onLocaleChange(platform::Event& event);

    std::shared_ptr<platform::Sprite> _pageContainer;
    std::shared_ptr<platform::Image> _page;
    std::shared_ptr<platform::TextField> _caption;
    std::shared_ptr<Button> _nextButton;
    std::shared_ptr<Button> _previousButton;
    std::shared_ptr<Button> _closeButton;
    platform::Point _restPosition;
    int32_t _currentPage = 1;
    int32_t _pageCount = 0;
    bool _moving = false;
    bool _listening = false;
};

}  // namespace dromly
