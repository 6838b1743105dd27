/*
 * Draws a horizontal bar that shows a value against a range, above a child scale control reached
 * late-bound by dispatch id, which holds the caption, range, mirroring and language. The value,
 * the bar and limit colors and the two limit marks are held in this control. Each setter returns
 * early when the value is unchanged, and most of them then repaint. A repaint empties the recorded
 * fills and paint records new ones in order, which state() reads back as text. Properties are
 * loaded from and saved to a property bag, and members() publishes them, after them the host's
 * extender members, to late-bound callers.
 */
#include "pages/common/ctlBar.h"

#include <cmath>
#include <cstdlib>

#include "core/Trace.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/scale/Scale.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Driver.h"

namespace QDV730DTM {

namespace {

using Scale = Plovex20Lib::Scale;
using V = com::Variant;

// The source name on every trace line that paint writes.
constexpr const char* kPaintSource = "ctlBar- UserControl_Paint";
// What the bar asks of the scale each time it is shown.
constexpr int32_t kRedrawStyle = 13003;

// The only child row, the scale named Scale1. The constructor builds it and looks it up by that
// name, and onResize moves it later.
const std::vector<ui::LayoutRow>& layout() {
    static const std::vector<ui::LayoutRow> rows = {
        {"Plovex20Lib.Scale", "Scale1", -1, "", 0, 120, 4575, 465},
    };
    return rows;
}

void trace(const std::string& message) { WriteTrace(kPaintSource, message, nullptr); }

std::string text(float v) { return V(v).toString(); }

// Turns an infinite or NaN result, such as a huge value over a tiny range gives, into the overflow
// error that paint catches, which stops the drawing at that point.
float finite(float v) {
    if (!std::isfinite(v)) throw com::Error(com::err::Overflow, "ctlBar", "Overflow");
    return v;
}

}  // namespace

// The scale must exist before its Changed signal is connected. That signal repaints the bar, so
// changes made through the scale itself also redraw.
ctlBar::ctlBar() : UserControl("ctlBar") {
    move(0, 0, 5100, 990);
    buildLayout(layout());
    scale_ = get<Scale>("Scale1");
    scale_->Changed.connect([this] { repaint(); });
}

// --- Scale access, late-bound as the scale publishes its members -------------------------------

std::string ctlBar::Caption() const { return com::getProperty(scale_, Scale::kDispCaption).toString(); }

// No repaint here: paint never draws the caption, so the text only goes to the scale, and only
// when it differs.
void ctlBar::Caption(const std::string& t) {
    if (t == Caption()) return;
    com::putProperty(scale_, Scale::kDispCaption, V(t));
}

void ctlBar::Color(int32_t c) {
    if (c == m_Color) return;
    m_Color = c;
    repaint();
}

void ctlBar::LimitColor(int32_t c) {
    if (c == m_LimitColor) return;
    m_LimitColor = c;
    repaint();
}

V ctlBar::RangeMin() const { return V(com::getProperty(scale_, Scale::kDispActualRangeMin).toDouble()); }

V ctlBar::RangeMax() const { return V(com::getProperty(scale_, Scale::kDispActualRangeMax).toDouble()); }

void ctlBar::RangeMin(const V& v) { setRange(v, true); }

void ctlBar::RangeMax(const V& v) { setRange(v, false); }

// Writes the scale's requested limit, then copies what the scale reports back for it into the
// actual limit, which paint and the getters read. Example: v "12.5" with actual min 0 converts to
// 12.5, which differs, so it is written as the requested min and the value read back becomes the
// actual min before the repaint. Passing 12.5 again returns at the comparison without touching the
// scale.
void ctlBar::setRange(const V& v, bool min) {
    const int32_t requested = min ? Scale::kDispRangeMin : Scale::kDispRangeMax;
    const int32_t actual = min ? Scale::kDispActualRangeMin : Scale::kDispActualRangeMax;
    double d = 0;
    try {
        // Through its text in the user's locale, as the user would have typed it.
        d = V(v.toString()).toDouble();
    } catch (const com::Error&) {
        // Text that does not convert leaves both limits and the drawing as they were.
        WriteTrace(min ? "ctlBar-Let RangeMin" : "ctlBar-Let RangeMax", "not a number, range kept", nullptr);
        return;
    }
    // Compared after the same conversion: a single-precision limit never equals its double
    // text, and a cyclic page hands the same limits in again at every tick.
    if (d == com::getProperty(scale_, actual).toDouble()) return;
    com::putProperty(scale_, requested, V(d));
    com::putProperty(scale_, actual, V(com::getProperty(scale_, requested).toDouble()));
    repaint();
}

// A value equal to the one held skips the redraw.
void ctlBar::Value(const V& v) {
    if (com::equals(v, m_value)) return;
    m_value = v;
    repaint();
}

bool ctlBar::Mirrored() const { return com::getProperty(scale_, Scale::kDispMirrored).toBool(); }

void ctlBar::Mirrored(bool v) {
    if (v == Mirrored()) return;
    com::putProperty(scale_, Scale::kDispMirrored, V(v));
    repaint();
}

int16_t ctlBar::UserLanguage() const { return com::getProperty(scale_, Scale::kDispUserLanguage).toInteger(); }

// Compared as a long against the 16-bit id. The language is kept on the scale and does not repaint
// the bar.
void ctlBar::UserLanguage(int16_t v) {
    if (com::getProperty(scale_, Scale::kDispUserLanguage).toLong() == v) return;
    com::putProperty(scale_, Scale::kDispUserLanguage, V(v));
}

void ctlBar::LimitMin(const V& v) {
    if (com::equals(v, m_LimitMin)) return;
    m_LimitMin = v;
    repaint();
}

void ctlBar::LimitMax(const V& v) {
    if (com::equals(v, m_LimitMax)) return;
    m_LimitMax = v;
    repaint();
}

// --- Drawing ------------------------------------------------------------------------------------

void ctlBar::repaint() {
    drawing_.clear();  // the control is cleared to its background first
    ++repaints_;
    paint();
}

void ctlBar::onPaint() { repaint(); }

void ctlBar::fill(float x1, float y1, float x2, float y2, int32_t color) {
    drawing_.push_back({x1, y1, x2, y2, color});
}

// Records the fills for the top quarter in this order: background from the value's end to the
// right edge, the bar from the zero point xo to the value's end x, then a mark at each limit. With
// w 5000 and range 0..100, value 40 gives x 2000 and xo 0, so the bar spans 0..2000 and the
// background 2000..5000. With range -50..50, xo is 2500, where zero lies, and value 25 gives x
// 3750. An equal min and max leaves x and xo at 0.
void ctlBar::paint() {
    try {
        trace("Beginning of function");
        trace("m_value = " + m_value.toString());
        // The width in twips less one pixel; every position below is scaled to it.
        const float w = static_cast<float>(width() - ui::kTwipsPerPixel);
        trace("w = " + text(w));
        const V maxV = com::getProperty(scale_, Scale::kDispActualRangeMax);
        trace("Scale1.ActualRangeMax = " + maxV.toString());
        const V minV = com::getProperty(scale_, Scale::kDispActualRangeMin);
        trace("Scale1.ActualRangeMin = " + minV.toString());
        const float max = maxV.toSingle(), min = minV.toSingle();
        const float value = m_value.toSingle();
        float x = 0, xo = 0;
        if (min != max) {
            x = finite(((value - min) * w) / (max - min));
            xo = min >= 0 ? 0.0f : finite((std::fabs(min) * w) / (max - min));
        }
        const float y = static_cast<float>(0.25 * height());
        trace("Calculated values are following:");
        trace("X  = " + text(x));
        trace("Xo = " + text(xo));
        trace("Y  = " + text(y));

        fill(x, 0, w, y, kBackColor);
        // When mirrored, the bar ends at w - x instead of x, so with w 5000, xo 0 and x 2000 it
        // spans 0..3000.
        fill(xo, 0, Mirrored() ? w - x : x, y, m_Color);
        // The range is read from the scale again only for this test; the mark positions still use
        // min and max from above.
        const float lo = com::getProperty(scale_, Scale::kDispActualRangeMin).toSingle();
        const float hi = com::getProperty(scale_, Scale::kDispActualRangeMax).toSingle();
        if (lo != hi)
            for (const V* limit : {&m_LimitMin, &m_LimitMax}) {
                const float xl = finite(((limit->toSingle() - min) * w) / (max - min));
                fill(xl, 0, xl, y, m_LimitColor);
            }
        trace("Calculation succesfull, end of routine");
    } catch (const com::Error&) {
        // Fills recorded before the error stay in drawing_, so a failed paint leaves a partial
        // drawing rather than none.
        trace("Error in function, most possible reason: Overflow");
    }
}

// The scale sits below the bar strip, from a quarter of the height down to the bottom. Example:
// height 990 gives a top of 247.5 and a height of 742.5.
void ctlBar::onResize() {
    const double y = 0.25 * height();
    scale_->move(0, y, width(), 3 * y);
    repaint();
}

// Only asks the scale to redraw with the fixed style; the bar itself is not repainted here.
void ctlBar::onShow() {
    std::vector<V> args = {V(kRedrawStyle), V(true)};
    com::invoke(scale_, Scale::kDispRedraw, args);
}

// --- Persistence --------------------------------------------------------------------------------

void ctlBar::onInitProperties() {
    // Defaults for a new control: the requested and actual range are both 0..100. The value and
    // the limits keep what they hold, as this sets neither.
    com::putProperty(scale_, Scale::kDispCaption, V(std::string()));
    m_Color = 0;
    m_LimitColor = 0;
    com::putProperty(scale_, Scale::kDispRangeMin, V(0.0));
    com::putProperty(scale_, Scale::kDispRangeMax, V(100.0));
    com::putProperty(scale_, Scale::kDispActualRangeMin, V(0.0));
    com::putProperty(scale_, Scale::kDispActualRangeMax, V(100.0));
    com::putProperty(scale_, Scale::kDispMirrored, V(false));
}

// The defaults match those given to WriteProperty, so a property absent from the bag reads back as
// saved. The stored range sets both the requested and the actual limits.
void ctlBar::onReadProperties(const ui::PropertyBag& bag) {
    com::putProperty(scale_, Scale::kDispCaption, V(bag.ReadProperty("Caption", V(std::string())).toString()));
    m_Color = bag.ReadProperty("Color", V(int32_t(0))).toLong();
    m_LimitColor = bag.ReadProperty("LimitColor", V(int32_t(0))).toLong();
    const double lo = bag.ReadProperty("RangeMin", V(0.0)).toDouble();
    const double hi = bag.ReadProperty("RangeMax", V(100.0)).toDouble();
    com::putProperty(scale_, Scale::kDispRangeMin, V(lo));
    com::putProperty(scale_, Scale::kDispRangeMax, V(hi));
    com::putProperty(scale_, Scale::kDispActualRangeMin, V(lo));
    com::putProperty(scale_, Scale::kDispActualRangeMax, V(hi));
    com::putProperty(scale_, Scale::kDispMirrored, V(bag.ReadProperty("Mirrored", V(false)).toBool()));
}

// The range saved is the actual one the scale reports, not the requested one.
void ctlBar::onWriteProperties(ui::PropertyBag& bag) {
    bag.WriteProperty("Caption", V(Caption()), V(std::string()));
    bag.WriteProperty("Color", V(m_Color), V(int32_t(0)));
    bag.WriteProperty("LimitColor", V(m_LimitColor), V(int32_t(0)));
    bag.WriteProperty("RangeMin", RangeMin(), V(0.0));
    bag.WriteProperty("RangeMax", RangeMax(), V(100.0));
    bag.WriteProperty("Mirrored", V(Mirrored()), V(false));
}

// Reports the first fill drawn in the bar color, which is the bar itself unless the background has
// that color. When the limit color equals the bar color, zero-width fills are passed over as limit
// marks. Example: value 40 over 0..100 with w 5000 adds bar 0..2000 of 5000.
std::string ctlBar::state() const {
    std::string s = "value " + (m_value.isEmpty() ? std::string("empty") : ui::printable(m_value.toString())) +
                    ", range " + RangeMin().toString() + ".." + RangeMax().toString();
    for (const auto& f : drawing_)
        if (f.color == m_Color && (f.x1 != f.x2 || f.color != m_LimitColor))
            return s + ", bar " + text(f.x1) + ".." + text(f.x2) + " of " +
                   text(static_cast<float>(width() - ui::kTwipsPerPixel));
    return s;
}

const com::MemberTable* ctlBar::members() const {
    using M = com::Members<ctlBar>;
    // Built once, on the first call, and shared by every bar.
    static const com::MemberTable table([] {
        // Own members first: by name they win over the extender's (Caption).
        std::vector<com::Member> m = {
            M::property(
                "Caption", kDispCaption, [](ctlBar& b) { return b.Caption(); },
                [](ctlBar& b, const V& v) { b.Caption(v.toString()); }),
            M::property(
                "Color", kDispColor, [](ctlBar& b) { return b.Color(); },
                [](ctlBar& b, const V& v) { b.Color(v.toLong()); }),
            M::property(
                "LimitColor", kDispLimitColor, [](ctlBar& b) { return b.LimitColor(); },
                [](ctlBar& b, const V& v) { b.LimitColor(v.toLong()); }),
            M::property(
                "RangeMin", kDispRangeMin, [](ctlBar& b) { return b.RangeMin(); },
                [](ctlBar& b, const V& v) { b.RangeMin(v); }),
            M::property(
                "RangeMax", kDispRangeMax, [](ctlBar& b) { return b.RangeMax(); },
                [](ctlBar& b, const V& v) { b.RangeMax(v); }),
            M::property(
                "Value", kDispValue, [](ctlBar& b) { return b.Value(); }, [](ctlBar& b, const V& v) { b.Value(v); }),
            M::property(
                "Mirrored", kDispMirrored, [](ctlBar& b) { return b.Mirrored(); },
                [](ctlBar& b, const V& v) { b.Mirrored(v.toBool()); }),
            M::property(
                "UserLanguage", kDispUserLanguage, [](ctlBar& b) { return b.UserLanguage(); },
                [](ctlBar& b, const V& v) { b.UserLanguage(v.toInteger()); }),
            M::property(
                "LimitMin", kDispLimitMin, [](ctlBar& b) { return b.LimitMin(); },
                [](ctlBar& b, const V& v) { b.LimitMin(v); }),
            M::property(
                "LimitMax", kDispLimitMax, [](ctlBar& b) { return b.LimitMax(); },
                [](ctlBar& b, const V& v) { b.LimitMax(v); }),
        };
        const std::vector<com::Member> extender = Control::extenderMembers();
        m.insert(m.end(), extender.begin(), extender.end());
        return m;
    }());
    return &table;
}

}  // namespace QDV730DTM
