#pragma once
// An event without arguments that listeners join and leave by the number `add` gave them; the
// self-dragging objects raise theirs at press, move and release.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace pw {

class ActionEvent {
public:
    int add(std::function<void()> f) {
        listeners_.emplace_back(++next_, std::move(f));
        return next_;
    }
    void remove(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void raise() const {
        auto copy = listeners_;  // a listener may leave while it runs
        for (auto& l : copy) l.second();
    }
    size_t size() const { return listeners_.size(); }

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int next_ = 0;
};

}  // namespace pw
