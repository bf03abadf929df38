#include "single/board/objects/GameObjectView.h"

namespace dromly {

GameObjectView::GameObjectView()
    : _node(std::make_shared<platform::Sprite>()), _container(std::make_shared<platform::Sprite>()) {
    _node->addChild(_container);
}

GameObjectView::~GameObjectView() {
    dispose();
}

void GameObjectView::setImage(ClipPortPtr image) {
    _image = std::move(image);
}

void GameObjectView::setImageIcon(platform::MovieClipPtr icon) {
    _imageIcon = std::move(icon);
}

void GameObjectView::setTxtRig(std::shared_ptr<platform::TextField> text) {
    _txtRig = std::move(text);
}

void GameObjectView::addToContainer(const platform::DisplayObjectPtr& picture, bool atBottom) {
    if (!picture)
        return;
    if (atBottom)
        _container->addChildAt(picture, 0);
    else
        _container->addChild(picture);
}

void GameObjectView::disposeImage() {
    if (!_image)
        return;
    _image->dispose();
    _image.reset();
}

// Tweens of the parts are owned by the parts, so they lapse as the parts go.
void GameObjectView::dispose() {
    if (_node->disposed())
        return;
    disposeImage();
    _container->setFilter(nullptr);
    _node->removeFromParent();
    // Disposing the node disposes what it holds: the container, the clips'
    // pictures, the icon and the text.
    _node->dispose();
    _imageIcon.reset();
    _txtRig.reset();
}

}  // namespace dromly
