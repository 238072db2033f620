#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace hw {

// An engine-side list of components (cameras, renderers, hook lists). A component that leaves
// leaves a hole at once, which every walk skips; holes are closed only at the end of the
// frame, so a walk in progress never loses its place. The list hands out no other way to reach
// its entries, so nobody can walk it and meet a component that has left.
template <class T>
class Registry {
public:
    class Iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(const Registry* r, std::size_t i) : r_(r), i_(i) { Skip(); }
        T* operator*() const { return r_->items_[i_]; }
        Iterator& operator++() {
            ++i_;
            Skip();
            return *this;
        }
        void operator++(int) { ++*this; }
        // By position, so entries added during a walk are walked too and a list that grows
        // (and moves in memory) does not break the walk.
        bool operator==(std::default_sentinel_t) const { return i_ >= r_->items_.size(); }

    private:
        void Skip() {
            while (i_ < r_->items_.size() && !r_->items_[i_]) ++i_;
        }
        const Registry* r_ = nullptr;
        std::size_t i_ = 0;
    };

    Iterator begin() const { return Iterator(this, 0); }
    std::default_sentinel_t end() const { return {}; }

    void Add(T* item) {
        if (item && !Contains(item)) items_.push_back(item);
    }
    void Remove(const void* item) {
        for (auto& e : items_)
            if (e == item) {
                e = nullptr;
                dirty_ = true;
            }
    }
    bool Contains(const void* item) const {
        return item && std::find(items_.begin(), items_.end(), item) != items_.end();
    }
    std::size_t count() const {
        return std::size_t(std::count_if(items_.begin(), items_.end(), [](T* e) { return e != nullptr; }));
    }
    bool empty() const { return count() == 0; }
    // Walks by position over the entries there when the walk began (later ones wait).
    template <class Fn>
    void ForEachPresent(Fn&& fn) {
        const std::size_t n = items_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (T* e = items_[i]) fn(e);
    }
    // Closes the holes; only where no walk can be in progress (the end of the frame).
    void Compact() {
        if (!dirty_) return;
        items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
        dirty_ = false;
    }
    void Reserve(std::size_t n) { items_.reserve(n); }

private:
    std::vector<T*> items_;
    bool dirty_ = false;
};

}  // namespace hw
