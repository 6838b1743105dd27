#pragma once
// An event of a source object: handlers are typed callbacks held by the source and called
// in the order they were connected, on the calling thread, inside RaiseEvent.

#include <functional>
#include <utility>
#include <vector>

namespace com {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Token = unsigned;

    Token connect(Handler h) {
        handlers_.push_back({++last_, std::move(h)});
        return last_;
    }
    void disconnect(Token t) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == t) {
                handlers_.erase(it);
                return;
            }
    }
    void clear() { handlers_.clear(); }
    bool connected() const { return !handlers_.empty(); }

    // Handlers may connect or disconnect while the event is raised; a copy keeps this safe.
    template <class... A>
    void raise(A&&... args) const {
        auto copy = handlers_;
        for (auto& h : copy) h.second(args...);
    }

  private:
    std::vector<std::pair<Token, Handler>> handlers_;
    Token last_ = 0;
};

}  // namespace com
