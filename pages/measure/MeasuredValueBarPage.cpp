/*
 * A nested page of four measured value bars. Layout turns four Value descriptions into rows at the
 * fixed places of kPlaces. The constructor keeps each bar's control and element paths in bars_.
 * The language and parameter handlers each call NavigationPage first and then use bars_ to update
 * the bars.
 */
#include "pages/measure/MeasuredValueBarPage.h"

#include "core/LangTexts.h"
#include "datamodel/clsDataElement.h"
#include "pages/common/LayoutRows.h"
#include "pages/common/ctlBar.h"
#include "platform/controls/ctlParameter.h"

namespace QDV730DTM {

namespace {
constexpr PageTraits kTraits{.blockIndexLink = true};

// Where each of the four values sits: its picture box, and the control indexes of its value,
// limits and status.
struct Place {
    const char* picture;
    int16_t value, loLimit, hiLimit, status;
};
// The indexes repeat those of the flow and concentration layouts. The second place, for example,
// has value 6, lower 5, upper 4 and status 7.
constexpr std::array<Place, 4> kPlaces{{
    {"Picture2", 0, 2, 3, 1},
    {"Picture1", 6, 5, 4, 7},
    {"Picture3", 8, 10, 9, 11},
    {"Picture4", 12, 14, 13, 15},
}};
}  // namespace

// Produces the same geometry as barPage, with the size and help and parameter boxes given inline.
PageLayout MeasuredValueBarPage::Layout(const std::array<Value, 4>& values) {
    using namespace layout;
    using PXKCTL01::ctEdit;
    const Props colours{{"Color", kBarBlue}, {"LimitColor", kBarBlue}, {"RangeMin", 20}, {"RangeMax", 80}};
    PageLayout page{{8985, 4890}, {helpPane({8040, 60, 855, 405})}};
    auto& rows = page.rows;
    for (size_t i = 0; i < values.size(); ++i) {
        const Value& v = values[i];
        const Place& at = kPlaces[i];
        // Frame tops step 1215 from 0. The cast keeps the product in the signed box type.
        rows.push_back(frame(v.frame, "", {120, 1215 * static_cast<int32_t>(i), 7800, 1200}));
        rows.push_back(named("ui.PictureBox", at.picture, v.frame, {120, 210, 7560, 375}));
        rows.push_back(
            named("QDV730DTM.ctlBar", v.bar, at.picture, {0, 0, 5040, 375}, v.storesColours ? colours : Props{}));
        rows.push_back(field(at.value, at.picture, {5100, 0, 2460, 375}, v.value,
                             {controlType(ctEdit), kNoLabel, {"unitwidth", -41}}));
        rows.push_back(field(at.loLimit, v.frame, {120, 630, 3720, 255}, v.loLimit,
                             {controlType(ctEdit), kLocked, kLabelTwoFifths}));
        rows.push_back(field(at.hiLimit, v.frame, {3960, 630, 3720, 255}, v.hiLimit,
                             {controlType(ctEdit), kLocked, kLabelTwoFifths, kUnitQuarter}));
        rows.push_back(field(at.status, v.frame, {120, 900, 7560, 255}, v.status,
                             {controlType(ctEdit), {"labelwidth", -25}, kNoUnit}));
    }
    rows.push_back(paramSite({8040, 540, 480, 375}));
    return page;
}

MeasuredValueBarPage::MeasuredValueBarPage(std::string className, const PageLayout& layout,
                                           const std::array<Value, 4>& values)
    : NavigationPage(std::move(className), layout, kTraits, NavForm::Nested) {
    // Bar i takes its control and paths from values[i], in the same order Layout places them.
    for (size_t i = 0; i < values.size(); ++i)
        bars_[i] = {values[i].bar, values[i].value, values[i].loLimit, values[i].hiLimit};
}

void MeasuredValueBarPage::InitLanguageDependedControls(int32_t languageId) {
    NavigationPage::InitLanguageDependedControls(languageId);
    TrimParamLabelTexts(controls());
    // Each bar gets only the primary part of the language id.
    for (const auto& bar : bars_) get<ctlBar>(bar.bar)->UserLanguage(PrimaryLangId(languageId));
}

void MeasuredValueBarPage::ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) {
    NavigationPage::ParameterChangedCtl(element);
    // A null element still reaches the base handler before this stops.
    if (!element) return;
    // Stops at the first bar that claims the element, so one element updates at most one bar.
    for (const auto& bar : bars_)
        if (BarFollowElement(*this, bar, *element)) return;
}

void MeasuredValueBarPage::ParameterSetChangedCtl() {
    NavigationPage::ParameterSetChangedCtl();
    // Re-reads value and both limits of every bar after the whole set changed.
    for (const auto& bar : bars_) BarFromDataSet(*this, bar);
}

}  // namespace QDV730DTM
