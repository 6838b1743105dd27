#include "platform/scale/Scale.h"

#include <algorithm>
#include <cstdio>

#include "platform/com/Dispatch.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Driver.h"

namespace Plovex20Lib {

namespace {
const ui::Registration kReg{"Plovex20Lib.Scale", [] { return std::make_shared<Scale>(); }};
constexpr int16_t kGerman = 7;
}  // namespace

Scale::Scale() : UserControl("Scale") { draw(); }

void Scale::Caption(const std::string& text) {
    if (text == caption_) return;
    caption_ = text;
    Changed.raise();
}

void Scale::ActualRangeMin(double v) {
    actualMin_ = v;
    draw();
}

void Scale::ActualRangeMax(double v) {
    actualMax_ = v;
    draw();
}

void Scale::Mirrored(bool v) {
    if (v == mirrored_) return;
    mirrored_ = v;
    draw();
}

void Scale::UserLanguage(int16_t v) {
    if (v == language_) return;
    language_ = v;
    draw();
}

void Scale::Redraw(int32_t, bool) { draw(); }

std::string Scale::label(double v) const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    std::string s = buf;
    if (s == "-0") s = "0";
    if (language_ == kGerman)
        for (char& c : s)
            if (c == '.') c = ',';
    return s;
}

void Scale::draw() {
    ticks_.clear();
    const double w = width();
    for (int i = 0; i <= kDivisions; ++i) {
        const double v = actualMin_ + (actualMax_ - actualMin_) * i / kDivisions;
        const double at = w * i / kDivisions;
        ticks_.push_back({mirrored_ ? w - at : at, label(v)});
    }
    if (mirrored_) std::reverse(ticks_.begin(), ticks_.end());
    ++redraws_;
    Changed.raise();
}

std::string Scale::state() const {
    std::string s = "axis";
    for (const auto& t : ticks_) s += " " + t.label;
    if (!caption_.empty()) s += ", caption " + ui::quoted(caption_);
    if (mirrored_) s += ", mirrored";
    return s;
}

const com::MemberTable* Scale::members() const {
    using M = com::Members<Scale>;
    using V = com::Variant;
    static const com::MemberTable table([] {
        // Own members first: by name they win over the extender's (Caption).
        std::vector<com::Member> m = {
            M::property(
                "Caption", kDispCaption, [](Scale& s) { return s.Caption(); },
                [](Scale& s, const V& v) { s.Caption(v.toString()); }),
            M::property(
                "RangeMin", kDispRangeMin, [](Scale& s) { return s.RangeMin(); },
                [](Scale& s, const V& v) { s.RangeMin(v.toDouble()); }),
            M::property(
                "RangeMax", kDispRangeMax, [](Scale& s) { return s.RangeMax(); },
                [](Scale& s, const V& v) { s.RangeMax(v.toDouble()); }),
            M::property(
                "ActualRangeMin", kDispActualRangeMin, [](Scale& s) { return s.ActualRangeMin(); },
                [](Scale& s, const V& v) { s.ActualRangeMin(v.toDouble()); }),
            M::property(
                "ActualRangeMax", kDispActualRangeMax, [](Scale& s) { return s.ActualRangeMax(); },
                [](Scale& s, const V& v) { s.ActualRangeMax(v.toDouble()); }),
            M::property(
                "Mirrored", kDispMirrored, [](Scale& s) { return s.Mirrored(); },
                [](Scale& s, const V& v) { s.Mirrored(v.toBool()); }),
            M::property(
                "UserLanguage", kDispUserLanguage, [](Scale& s) { return s.UserLanguage(); },
                [](Scale& s, const V& v) { s.UserLanguage(v.toInteger()); }),
            M::method("Redraw", kDispRedraw,
                      [](Scale& s, std::vector<V>& a) {
                          s.Redraw(a.size() > 0 ? a[0].toLong() : 0, a.size() > 1 && a[1].toBool());
                      }),
        };
        const std::vector<com::Member> extender = Control::extenderMembers();
        m.insert(m.end(), extender.begin(), extender.end());
        return m;
    }());
    return &table;
}

}  // namespace Plovex20Lib
