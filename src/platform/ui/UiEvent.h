#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

namespace hw {

// A list of handlers called in the order they were added (a button's clicks, presses and
// releases). A handler may add or remove handlers, itself included, while the list is called.
class UiEvent {
public:
    using Handler = std::function<void()>;

    // Returns an id for Remove.
    int Add(Handler handler) {
        // Not into the list being walked: growing it would move the handler that is running.
        (depth_ > 0 ? added_ : slots_).push_back({nextId_, std::move(handler)});
        return nextId_++;
    }
    UiEvent& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    void Remove(int id) {
        for (auto* list : {&slots_, &added_})
            for (auto& s : *list)
                if (s.id == id) s.id = 0;
        Sweep();
    }
    void Clear() {
        for (auto* list : {&slots_, &added_})
            for (auto& s : *list) s.id = 0;
        Sweep();
    }
    // Handlers added during the call wait for the next one.
    void Invoke() {
        ++depth_;
        const size_t n = slots_.size();
        for (size_t i = 0; i < n; ++i)
            if (slots_[i].id != 0) slots_[i].fn();
        --depth_;
        Sweep();
    }
    int count() const {
        int n = 0;
        for (auto* list : {&slots_, &added_})
            for (auto& s : *list) n += s.id != 0;
        return n;
    }

private:
    struct Slot {
        int id;
        Handler fn;
    };
    // Removed slots are kept until no call is walking the list.
    void Sweep() {
        if (depth_ > 0) return;
        std::erase_if(slots_, [](const Slot& s) { return s.id == 0; });
        for (auto& s : added_)
            if (s.id != 0) slots_.push_back(std::move(s));
        added_.clear();
    }
    std::vector<Slot> slots_, added_;
    int nextId_ = 1;
    int depth_ = 0;
};

}  // namespace hw
