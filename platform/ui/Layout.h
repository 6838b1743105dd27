#pragma once
// Stored page layouts as data: one row per control, in the order of the host's collection,
// with its ProgID, name, array index, container, position and design properties. A page hands
// its table to UserControl::buildLayout in its constructor.
//
// ProgIDs of the toolkit's own controls: "ui.Label", "ui.Frame", "ui.CommandButton",
// "ui.CheckBox", "ui.OptionButton", "ui.TextBox", "ui.PictureBox", "ui.Image", "ui.Line",
// "ui.VScrollBar", "ui.Timer", "ui.Menu", "ui.TabStrip", "ui.StatusBar", "ui.ImageList",
// "ui.ProgressBar". Their design properties (keys without regard to case):
//   any control      "enabled"
//   CheckBox         "value" (0, 1, 2)          OptionButton "value" (Boolean)
//   TextBox          "text", "locked", "maxlength", "passwordchar"
//   PictureBox/Image "picture" (file below the library folder, "\Resources\x.bmp")
//   Line             "x1", "y1", "x2", "y2"
//   VScrollBar       "min", "max", "value", "smallchange", "largechange"
//   Timer            "interval", "enabled"
//   Menu             "checked"
//   TabStrip         "tabs": keys separated by "|"; each tab's caption starts as its key
//   StatusBar        "panels": entries key=text separated by "|"
//   ImageList        "images": keys separated by "|", each optionally key=file;
//                    "imagewidth", "imageheight" (pixels, default 16)
//   ProgressBar      "min", "max", "value"
// Controls built on UserControl receive all their properties in ReadProperties.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/Variant.h"

namespace ui {

// A literal of a layout table, turned into a Variant of the matching kind.
struct DesignValue {
    enum class Type { Bool, Integer, Long, Single, Double, Text };
    Type type;
    bool b = false;
    int32_t l = 0;
    double d = 0;
    const char* s = "";

    DesignValue(bool v) : type(Type::Bool), b(v) {}
    DesignValue(int v) : type(Type::Long), l(v) {}
    DesignValue(int16_t v) : type(Type::Integer), l(v) {}
    DesignValue(float v) : type(Type::Single), d(v) {}
    DesignValue(double v) : type(Type::Double), d(v) {}
    DesignValue(const char* v) : type(Type::Text), s(v) {}

    com::Variant toVariant() const;
};

struct DesignProp {
    const char* key;
    DesignValue value;
};

struct LayoutRow {
    const char* progId;
    const char* name;
    int16_t index = -1;          // -1: not a member of a control array
    const char* container = "";  // "" the page; else "name" or "name(index)" of a frame or picture box
    int32_t left = 0, top = 0, width = 0, height = 0;
    int16_t tabIndex = 0;
    const char* caption = "";
    bool visible = true;
    std::vector<DesignProp> props = {};
};

}  // namespace ui
