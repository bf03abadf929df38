#pragma once

#include <functional>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

// A display object that holds others, drawn in child order (the last on top).
// Index arguments out of range and children of another parent where a child
// of this container is expected are caller errors: they throw.
class DisplayObjectContainer : public DisplayObject {
public:
    // Moves the child from wherever it is to the top (or to an index).
    DisplayObject* addChild(const DisplayObjectPtr& child);
    DisplayObject* addChildAt(const DisplayObjectPtr& child, int index);
    // Does nothing for an object that is not a direct child.
    void removeChild(DisplayObject* child, bool dispose = false);
    void removeChildAt(int index, bool dispose = false);
    // Removes the children from begin to end (inclusive; -1 = the last).
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);

    // A negative index counts from the top; none when out of range.
    DisplayObject* getChildAt(int index) const;
    DisplayObjectPtr getChildPtrAt(int index) const;
    DisplayObject* getChildByName(const std::string& name) const;
    // -1 for an object that is not a direct child.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, int index);
    void swapChildren(DisplayObject* a, DisplayObject* b);
    void swapChildrenAt(int a, int b);
    void sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less);
    // True for the container itself and anything below it, at any depth.
    bool contains(const DisplayObject* object) const;
    int numChildren() const { return static_cast<int>(_children.size()); }
    const std::vector<DisplayObjectPtr>& children() const { return _children; }

    // Sends the event to this object and every descendant (no bubbling).
    void broadcastEvent(Event& event);
    void broadcastEventWith(const std::string& type, Value data = nullptr);

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& local, bool forTouch = false) override;
    void render(Painter& painter) override;
    // Disposes every child as well.
    void dispose() override;

protected:
    // Every object of the subtree, this one first, held so that listeners
    // may change the tree while a broadcast runs.
    void collect(std::vector<DisplayObjectPtr>& out);

private:
    void checkIndex(int index, int size) const;
    void detachAt(int index, bool dispose);

    std::vector<DisplayObjectPtr> _children;
};

using DisplayObjectContainerPtr = std::shared_ptr<DisplayObjectContainer>;

}  // namespace platform
