#pragma once
// A list of callbacks raised synchronously in the order they joined. A listener may join or
// leave (itself or another) while the event is being raised: leavers are skipped from then on,
// joiners are called from the next raise.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Subscribe(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{++lastToken_, std::move(handler), true});
        entries_.push_back(entry);
        return entry->token;
    }
    // Same as Subscribe; the name the UI code reads naturally with.
    Token AddListener(Handler handler) { return Subscribe(std::move(handler)); }

    void Unsubscribe(Token token) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [token](const auto& e) { return e->token == token; });
        if (it != entries_.end()) {
            (*it)->alive = false;
            entries_.erase(it);
        }
    }

    void RemoveAllListeners() {
        for (auto& e : entries_) e->alive = false;
        entries_.clear();
    }

    bool HasSubscribers() const { return !entries_.empty(); }
    size_t Count() const { return entries_.size(); }

    void Invoke(Args... args) const {
        auto snapshot = entries_;
        for (const auto& e : snapshot) {
            if (e->alive)
                e->handler(args...);
        }
    }

private:
    struct Entry {
        Token token;
        Handler handler;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Token lastToken_ = 0;
};

}  // namespace Engine
