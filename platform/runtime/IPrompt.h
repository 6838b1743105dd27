#pragma once
// The host's answer to messages of an instance: error texts and message boxes. The frame
// application implements it (on the terminal, or scripted in tests); an instance without one
// answers every box with its default button.

#include <cstdint>
#include <string>

#include "platform/com/Object.h"

namespace PXKRT02 {

// Message box styles (buttons | icon | default button) and answers, as script code spells them.
namespace msgbox {
inline constexpr int32_t OKOnly = 0;
inline constexpr int32_t OKCancel = 1;
inline constexpr int32_t AbortRetryIgnore = 2;
inline constexpr int32_t YesNoCancel = 3;
inline constexpr int32_t YesNo = 4;
inline constexpr int32_t RetryCancel = 5;
inline constexpr int32_t Critical = 16;
inline constexpr int32_t Question = 32;
inline constexpr int32_t Exclamation = 48;
inline constexpr int32_t Information = 64;
inline constexpr int32_t DefaultButton2 = 256;
inline constexpr int32_t DefaultButton3 = 512;

inline constexpr int32_t OK = 1;
inline constexpr int32_t Cancel = 2;
inline constexpr int32_t Abort = 3;
inline constexpr int32_t Retry = 4;
inline constexpr int32_t Ignore = 5;
inline constexpr int32_t Yes = 6;
inline constexpr int32_t No = 7;

// The answer of the box's default button (what Enter would give).
inline int32_t defaultAnswer(int32_t style) {
    static constexpr int32_t answers[6][3] = {
        {OK, OK, OK},      {OK, Cancel, Cancel}, {Abort, Retry, Ignore},
        {Yes, No, Cancel}, {Yes, No, No},        {Retry, Cancel, Cancel},
    };
    const int32_t buttons = style & 7;
    const int32_t which = (style >> 8) & 3;
    if (buttons > 5) return OK;
    return answers[buttons][which > 2 ? 0 : which];
}
}  // namespace msgbox

struct IPrompt : virtual com::Object {
    virtual void ShowError(const std::string& text) = 0;
    // Returns one of the msgbox answers.
    virtual int32_t MsgBox(const std::string& text, int32_t style, const std::string& title) = 0;
};

}  // namespace PXKRT02
