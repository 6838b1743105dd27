/*
 * Keeps one process-wide map from handle to a shown flag. createWindow hands out the next handle,
 * 0x1004 first and then 0x1008, and marks it shown. destroyWindow erases the handle, and
 * ShowWindow sets the flag and answers its old value.
 */
#include "platform/ui/Window.h"

#include <map>

namespace ui {

namespace {

struct Windows {
    std::map<intptr_t, bool> shown;
    intptr_t last = 0x1000;
};

Windows& windows() {
    static Windows w;
    return w;
}

}  // namespace

intptr_t createWindow() {
    auto& w = windows();
    w.last += 4;
    w.shown[w.last] = true;
    return w.last;
}

void destroyWindow(intptr_t hwnd) { windows().shown.erase(hwnd); }

bool isWindow(intptr_t hwnd) { return windows().shown.count(hwnd) != 0; }

bool isWindowShown(intptr_t hwnd) {
    auto& m = windows().shown;
    auto it = m.find(hwnd);
    return it != m.end() && it->second;
}

bool ShowWindow(intptr_t hwnd, int cmdShow) {
    auto& m = windows().shown;
    auto it = m.find(hwnd);
    if (it == m.end()) return false;
    bool was = it->second;
    it->second = cmdShow != SW_HIDE;
    return was;
}

}  // namespace ui
