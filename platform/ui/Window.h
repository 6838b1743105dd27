#pragma once
// Window handles of the headless toolkit: each windowed control owns one, and ShowWindow
// hides or shows it. A handle knows only whether its window is shown.

#include <cstdint>

namespace ui {

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

intptr_t createWindow();
void destroyWindow(intptr_t hwnd);
// False for 0 or a handle that is gone.
bool isWindow(intptr_t hwnd);
bool isWindowShown(intptr_t hwnd);

// Hides the window for SW_HIDE, shows it for any other command. Returns whether the window was
// shown before; False for a handle that is not a window.
bool ShowWindow(intptr_t hwnd, int cmdShow);

}  // namespace ui
