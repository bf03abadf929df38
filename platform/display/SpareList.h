#pragma once

#include <utility>
#include <vector>

namespace platform {

// A list borrowed for one use from lists kept for their room, so a pass that
// copies a list on every frame allocates nothing once the lists have grown.
// A use inside another (a listener dispatching, a child drawing its own
// children) borrows a list of its own.
template <typename T>
class SpareList {
public:
    SpareList() {
        std::vector<std::vector<T>>& spares = kept();
        if (!spares.empty()) {
            _list = std::move(spares.back());
            spares.pop_back();
        }
    }
    SpareList(const SpareList&) = delete;
    SpareList& operator=(const SpareList&) = delete;
    ~SpareList() {
        _list.clear();
        kept().push_back(std::move(_list));
    }

    std::vector<T>& operator*() { return _list; }
    std::vector<T>* operator->() { return &_list; }

private:
    static std::vector<std::vector<T>>& kept() {
        static std::vector<std::vector<T>> spares;
        return spares;
    }

    std::vector<T> _list;
};

}  // namespace platform
