#include "platform/com/ProcessCaches.h"

#include <mutex>

namespace com {

namespace {

struct Caches {
    std::mutex guard;
    std::vector<ProcessCache> all;
};

Caches& caches() {
    static auto* c = new Caches;  // lives as long as the process: libraries register while they load
    return *c;
}

}  // namespace

bool RegisterProcessCache(std::string name, std::string emptiesWhen, std::function<void()> empty) {
    Caches& c = caches();
    const std::lock_guard lock(c.guard);
    c.all.push_back({std::move(name), std::move(emptiesWhen), std::move(empty)});
    return true;
}

std::vector<ProcessCache> ProcessCaches() {
    Caches& c = caches();
    const std::lock_guard lock(c.guard);
    return c.all;
}

void EmptyProcessCaches() {
    // Each cache takes its own lock: none is called under this one.
    for (const auto& cache : ProcessCaches())
        if (cache.empty) cache.empty();
}

}  // namespace com
