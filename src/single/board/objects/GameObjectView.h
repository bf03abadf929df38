#pragma once

#include <memory>

#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "single/board/runtime/ClipPort.h"

namespace dromly {

// The display parts of one board object, made only when the board has a
// view. `node` stands for the object in the display tree, at the top-left
// corner of its cell; every picture lives in `container` inside it, which
// the object's own tweens move, shake and scale, so the node never leaves the
// cell. The debug text and a bomb's target marker sit on the node itself.
class GameObjectView {
public:
    GameObjectView();
    GameObjectView(const GameObjectView&) = delete;
    GameObjectView& operator=(const GameObjectView&) = delete;
    ~GameObjectView();

    const platform::SpritePtr& node() const { return _node; }
    const platform::SpritePtr& container() const { return _container; }

    // The still picture, the goal icon and the difficulty debug text; each may
    // be missing.
    const ClipPortPtr& image() const { return _image; }
    void setImage(ClipPortPtr image);
    const platform::MovieClipPtr& imageIcon() const { return _imageIcon; }
    void setImageIcon(platform::MovieClipPtr icon);
    const std::shared_ptr<platform::TextField>& txtRig() const { return _txtRig; }
    void setTxtRig(std::shared_ptr<platform::TextField> text);

    // Inserts the picture below (or above) everything the container holds.
    void addToContainer(const platform::DisplayObjectPtr& picture, bool atBottom);
    void disposeImage();
    // Takes the node out of the tree and releases every part.
    void dispose();

private:
    platform::SpritePtr _node;
    platform::SpritePtr _container;
    ClipPortPtr _image;
    platform::MovieClipPtr _imageIcon;
    std::shared_ptr<platform::TextField> _txtRig;
};

}  // namespace dromly
