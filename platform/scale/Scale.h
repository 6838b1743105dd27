#pragma once
// The scale control: a horizontal axis with ticks and labels over a range. A host asks for a
// range (RangeMin, RangeMax) and sets the range actually drawn (ActualRangeMin, ActualRangeMax);
// the scale never changes the actual range on its own. Headless: what it would draw is kept as
// a list of ticks, which the dump shows.
//
// Hosts reach it late-bound by the dispatch ids below. Changed is raised after anything that
// changes the drawing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/Event.h"
#include "platform/ui/UserControl.h"

namespace Plovex20Lib {

class Scale : public ui::UserControl {
  public:
    Scale();

    static constexpr int32_t kDispCaption = -518;
    static constexpr int32_t kDispRangeMin = 10015;
    static constexpr int32_t kDispRangeMax = 10016;
    static constexpr int32_t kDispActualRangeMin = 10018;
    static constexpr int32_t kDispActualRangeMax = 10019;
    static constexpr int32_t kDispMirrored = 10023;
    static constexpr int32_t kDispUserLanguage = 10041;
    static constexpr int32_t kDispRedraw = 12015;
    // Number of divisions between the ends of the axis.
    static constexpr int kDivisions = 10;

    com::Event<> Changed;

    const std::string& Caption() const { return caption_; }
    void Caption(const std::string& text);
    double RangeMin() const { return rangeMin_; }
    void RangeMin(double v) { rangeMin_ = v; }
    double RangeMax() const { return rangeMax_; }
    void RangeMax(double v) { rangeMax_ = v; }
    double ActualRangeMin() const { return actualMin_; }
    void ActualRangeMin(double v);
    double ActualRangeMax() const { return actualMax_; }
    void ActualRangeMax(double v);
    bool Mirrored() const { return mirrored_; }
    void Mirrored(bool v);
    // A primary language id; German (7) writes labels with a decimal comma.
    int16_t UserLanguage() const { return language_; }
    void UserLanguage(int16_t v);
    // Draws the axis anew (the style and the flag are taken and not otherwise used).
    void Redraw(int32_t style, bool now);

    struct Tick {
        double position;  // twips from the left edge
        std::string label;
    };
    // The axis as last drawn: ticks from left to right.
    const std::vector<Tick>& ticks() const { return ticks_; }
    int redraws() const { return redraws_; }

    std::string state() const override;
    const com::MemberTable* members() const override;

  protected:
    void onResize() override { draw(); }

  private:
    void draw();
    std::string label(double v) const;

    std::string caption_;
    double rangeMin_ = 0, rangeMax_ = 100, actualMin_ = 0, actualMax_ = 100;
    bool mirrored_ = false;
    int16_t language_ = 9;
    std::vector<Tick> ticks_;
    int redraws_ = 0;
};

}  // namespace Plovex20Lib
