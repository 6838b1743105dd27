#pragma once
// The bar indicator: one measured value as a horizontal bar in the upper quarter of the
// control, with two limit marks, above a scale control that draws the range. The range itself
// is held by the scale; the bar maps values onto the scale's actual range. Hosts set everything
// through the properties (late-bound by the dispatch ids below); the control knows nothing of
// the data model.
//
// Headless: a repaint records the rectangles it fills (drawing()), which the dump describes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Variant.h"
#include "platform/ui/UserControl.h"

namespace Plovex20Lib {
class Scale;
}

namespace QDV730DTM {

class ctlBar : public ui::UserControl {
  public:
    ctlBar();

    static constexpr int32_t kDispCaption = 0x68030009;
    static constexpr int32_t kDispColor = 0x68030008;
    static constexpr int32_t kDispLimitColor = 0x68030007;
    static constexpr int32_t kDispRangeMin = 0x68030006;
    static constexpr int32_t kDispRangeMax = 0x68030005;
    static constexpr int32_t kDispValue = 0x68030004;
    static constexpr int32_t kDispMirrored = 0x68030003;
    static constexpr int32_t kDispUserLanguage = 0x68030002;
    static constexpr int32_t kDispLimitMin = 0x68030001;
    static constexpr int32_t kDispLimitMax = 0x68030000;

    static constexpr int32_t kBackColor = static_cast<int32_t>(0x8000000F);

    std::string Caption() const;
    void Caption(const std::string& text);
    int32_t Color() const { return m_Color; }
    void Color(int32_t c);
    int32_t LimitColor() const { return m_LimitColor; }
    void LimitColor(int32_t c);
    // A value that is not a number keeps the range as it was (trace line).
    com::Variant RangeMin() const;
    void RangeMin(const com::Variant& v);
    com::Variant RangeMax() const;
    void RangeMax(const com::Variant& v);
    const com::Variant& Value() const { return m_value; }
    void Value(const com::Variant& v);
    bool Mirrored() const;
    void Mirrored(bool v);
    int16_t UserLanguage() const;
    void UserLanguage(int16_t v);
    const com::Variant& LimitMin() const { return m_LimitMin; }
    void LimitMin(const com::Variant& v);
    const com::Variant& LimitMax() const { return m_LimitMax; }
    void LimitMax(const com::Variant& v);

    // One filled rectangle of the last repaint, corners as given (twips, single precision).
    struct Fill {
        float x1, y1, x2, y2;
        int32_t color;
        friend bool operator==(const Fill&, const Fill&) = default;
    };
    // What the last repaint drew after clearing the control, in order.
    const std::vector<Fill>& drawing() const { return drawing_; }
    int repaints() const { return repaints_; }
    const std::shared_ptr<Plovex20Lib::Scale>& scale() const { return scale_; }

    std::string state() const override;
    const com::MemberTable* members() const override;

  protected:
    void onInitProperties() override;
    void onReadProperties(const ui::PropertyBag& bag) override;
    void onWriteProperties(ui::PropertyBag& bag) override;
    void onResize() override;
    void onShow() override;
    void onPaint() override;

  private:
    void repaint();
    void paint();
    void fill(float x1, float y1, float x2, float y2, int32_t color);
    // Sets the requested end, reads it back into the actual end; min selects the lower end.
    void setRange(const com::Variant& v, bool min);

    std::shared_ptr<Plovex20Lib::Scale> scale_;
    int32_t m_Color = 0;
    int32_t m_LimitColor = 0;
    com::Variant m_value;
    com::Variant m_LimitMin;
    com::Variant m_LimitMax;
    std::vector<Fill> drawing_;
    int repaints_ = 0;
};

}  // namespace QDV730DTM
