/*
 * Keeps an ordered list of children that the container co-owns, and updates each child's parent
 * pointer as the list changes. Additions go through addChildAt and removals through detachAt; both
 * send their events synchronously, so listeners can change the tree in the middle of either call.
 * List order is also depth: render goes from first to last, hitTest from last to first. Broadcasts
 * collect the subtree before sending anything, which keeps delivery independent of what listeners
 * do to the tree.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/display/Painter.h"
#include "platform/display/SpareList.h"
#include "platform/display/Stage.h"

namespace platform {

DisplayObject* DisplayObjectContainer::addChild(const DisplayObjectPtr& child) {
    // A child already here can go no higher than the last existing index. With three children a
    // new one goes to 3, while one of the three goes to 2. A null child passes through and is
    // rejected by addChildAt.
    return addChildAt(child, numChildren() - (child && child->parent() == this ? 1 : 0));
}

DisplayObject* DisplayObjectContainer::addChildAt(const DisplayObjectPtr& child, int index) {
    if (!child)
        throw std::invalid_argument("addChildAt: no child");
    if (child.get() == this)
        throw std::invalid_argument("addChildAt: an object cannot contain itself");
    // Adding an ancestor would close a loop in the parent chain, and walks up it, such as the one
    // in contains, might never end.
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get());
        asContainer && asContainer->contains(this)) {
        throw std::invalid_argument("addChildAt: an object cannot contain an ancestor");
    }
    // A move within the same container is only a reordering: no events are sent, and the index
    // must be that of an existing child.
    if (child->parent() == this) {
        setChildIndex(child.get(), index);
        return child.get();
    }
    // The extra one allows an index equal to the count, which appends. Checking before the removal
    // leaves the child with its old parent when the index is bad.
    checkIndex(index, numChildren() + 1);
    // The argument may refer to an entry in the old parent's own list, which the removal erases,
    // so a separate reference is needed from here on.
    DisplayObjectPtr held = child;
    held->removeFromParent();
    _children.insert(_children.begin() + index, held);
    held->_parent = this;
    held->dispatchEventWith(Event::ADDED, true);
    // A container passes the event on to its whole subtree, since everything below it reaches the
    // stage at the same moment.
    if (stage()) {
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(held.get())) {
            container->broadcastEventWith(Event::ADDED_TO_STAGE);
        } else {
            held->dispatchEventWith(Event::ADDED_TO_STAGE);
        }
    }
    return held.get();
}

void DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    int index = getChildIndex(child);
    if (index >= 0)
        removeChildAt(index, dispose);
}

void DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    checkIndex(index, numChildren());
    detachAt(index, dispose);
}

void DisplayObjectContainer::detachAt(int index, bool dispose) {
    // This reference keeps the child alive after it leaves the list. Both events go out before the
    // parent link is cleared, so listeners can still see where the child was.
    DisplayObjectPtr child = _children[index];
    child->dispatchEventWith(Event::REMOVED, true);
    if (stage()) {
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(child.get())) {
            container->broadcastEventWith(Event::REMOVED_FROM_STAGE);
        } else {
            child->dispatchEventWith(Event::REMOVED_FROM_STAGE);
        }
    }
    // Listeners may have moved things around meanwhile.
    child->_parent = nullptr;
    // The search is by pointer because the index may name another child by now; a child that a
    // listener has already taken out is not found and nothing is erased.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end())
        _children.erase(it);
    if (dispose)
        child->dispose();
}

void DisplayObjectContainer::removeChildren(int begin, int end, bool dispose) {
    // A negative or too large end becomes the last index. In an empty container that is -1, so
    // with the default begin the loop does not run.
    if (end < 0 || end >= numChildren())
        end = numChildren() - 1;
    // Later children slide down after each removal, so the same index is removed each time: begin
    // 1 and end 3 remove index 1 three times. The second condition stops the loop if listeners
    // have removed further children.
    for (int i = begin; i <= end && begin < numChildren(); ++i)
        removeChildAt(begin, dispose);
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
    return getChildPtrAt(index).get();
}

DisplayObjectPtr DisplayObjectContainer::getChildPtrAt(int index) const {
    // With four children, -1 becomes 3 and -4 becomes 0, while -5 becomes -1 and yields null.
    if (index < 0)
        index += numChildren();
    if (index < 0 || index >= numChildren())
        return nullptr;
    return _children[index];
}

DisplayObject* DisplayObjectContainer::getChildByName(const std::string& name) const {
    // Looks at direct children only; among equal names the lowest in drawing order wins.
    for (const auto& child : _children) {
        if (child->name() == name)
            return child.get();
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i) {
        if (_children[i].get() == child)
            return i;
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    int old = getChildIndex(child);
    if (old < 0)
        throw std::invalid_argument("setChildIndex: not a child of this container");
    checkIndex(index, numChildren());
    if (old == index)
        return;
    // The index is the position after the move: in A B C D, moving A to 2 leaves B C D, then gives
    // B C A D. The held reference keeps the child alive between the two steps.
    DisplayObjectPtr held = _children[old];
    _children.erase(_children.begin() + old);
    _children.insert(_children.begin() + index, held);
}

void DisplayObjectContainer::swapChildren(DisplayObject* a, DisplayObject* b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0)
        throw std::invalid_argument("swapChildren: not a child of this container");
    swapChildrenAt(ia, ib);
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    checkIndex(a, numChildren());
    checkIndex(b, numChildren());
    std::swap(_children[a], _children[b]);
}

void DisplayObjectContainer::sortChildren(
    const std::function<bool(const DisplayObject&, const DisplayObject&)>& less) {
    // Stable, so children that compare equal keep their drawing order. The comparison must be a
    // strict ordering, false for equal children.
    std::stable_sort(_children.begin(), _children.end(),
                     [&](const DisplayObjectPtr& a, const DisplayObjectPtr& b) { return less(*a, *b); });
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    // Climbs from the object towards the root, so the cost depends on depth, not on the number of
    // children. Null gives false.
    for (; object; object = object->parent()) {
        if (object == this)
            return true;
    }
    return false;
}

void DisplayObjectContainer::collect(std::vector<DisplayObjectPtr>& out) {
    // Without a shared_ptr owner there is nothing to lock, so this object is left out while its
    // children are still collected.
    if (auto self = weak_from_this().lock())
        out.push_back(std::static_pointer_cast<DisplayObject>(self));
    for (const auto& child : _children) {
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(child.get())) {
            container->collect(out);
        } else {
            out.push_back(child);
        }
    }
}

void DisplayObjectContainer::broadcastEvent(Event& event) {
    // A bubbling event would reach the ancestors again for each descendant.
    if (event.bubbles())
        throw std::invalid_argument("broadcastEvent: bubbling events cannot be broadcast");
    std::vector<DisplayObjectPtr> all;
    collect(all);
    // One event object serves all; dispatchEvent resets its stop flags, so stopping it at one
    // object does not keep it from the next.
    for (const auto& object : all)
        object->dispatchEvent(event);
}

void DisplayObjectContainer::broadcastEventWith(const std::string& type, Value data) {
    Event event(type, false, std::move(data));
    broadcastEvent(event);
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    if (_children.empty()) {
        // An empty container is a point at its origin.
        Point p = getTransformationMatrix(targetSpace).transformPoint({0, 0});
        return {p.x, p.y, 0, 0};
    }
    // The first child's box starts the union, so a default rectangle never stretches the result.
    bool first = true;
    Rectangle result;
    for (const auto& child : _children) {
        Rectangle b = child->getBounds(targetSpace);
        if (first) {
            result = b;
            first = false;
        } else {
            // The new left and top are kept apart because result is still needed for its old right
            // and bottom. Spans 10 to 30 and 5 to 20 give left 5 and width 30 - 5 = 25.
            float l = std::min(result.x, b.x), t = std::min(result.y, b.y);
            result = {l, t, std::max(result.right(), b.right()) - l,
                      std::max(result.bottom(), b.bottom()) - t};
        }
    }
    return result;
}

DisplayObject* DisplayObjectContainer::hitTest(const Point& local, bool forTouch) {
    // For touches, a hidden or untouchable container shuts out its whole subtree.
    if (forTouch && (!visible() || !touchable()))
        return nullptr;
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* child = _children[i].get();
        // The inverted copy takes the point from this container's space into the child's: for a
        // child merely shifted by (100, 50), (120, 60) becomes (20, 10).
        Matrix m = child->transformationMatrix();
        m.invert();
        if (DisplayObject* hit = child->hitTest(m.transformPoint(local), forTouch))
            return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::render(Painter& painter) {
    // Children drawn may remove themselves (a clip ending): hold them.
    SpareList<DisplayObjectPtr> children;
    children->assign(_children.begin(), _children.end());
    for (const auto& child : *children)
        painter.drawChild(*child);
}

void DisplayObjectContainer::dispose() {
    if (disposed())
        return;
    // Iterates over a copy, so a child that alters the list while being disposed cannot upset the
    // loop.
    std::vector<DisplayObjectPtr> children = _children;
    for (const auto& child : children)
        child->dispose();
    _children.clear();
    DisplayObject::dispose();
}

// Valid indices run from 0 to size - 1; callers pass the child count, or one more for an
// insertion.
void DisplayObjectContainer::checkIndex(int index, int size) const {
    if (index < 0 || index >= size)
        throw std::out_of_range("child index out of range");
}

}  // namespace platform
