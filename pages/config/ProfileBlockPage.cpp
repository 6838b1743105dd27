/*
 * Builds the row list of a profile block page and keeps the built page sized to its host.
 * BlockColumn walks the ColumnLine parts in order with a running top and tab index, places each
 * row at that top and appends the help pane and site last. The page remembers the last width and
 * height it saw, starting from its design size. onResize widens controls by the change in width
 * and sets its own height from the controls, and ShowControl focuses a row and scrolls the hosting
 * pane to its top.
 */
#include "pages/config/ProfileBlockPage.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "pages/common/LayoutRows.h"
#include "pages/common/Navigation.h"
#include "pages/common/ctlScrollPane.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/controls/ctlParameter.h"

namespace QDV730DTM {

namespace {

// Every row starts at kRowLeft, and all rows but the BlockIndex row span kRowWidth.
constexpr int32_t kRowLeft = 240;
constexpr int32_t kRowWidth = 7335;
constexpr int32_t kRowHeight = 315;
constexpr int32_t kTallRowHeight = 495;  // bit lists

// Rounds to the nearest whole unit, so a width of 7709.6 counts as 7710 and matches the stored
// last size.
int32_t twips(double v) { return static_cast<int32_t>(std::lround(v)); }

PageTraits blockTraits(bool hideOnRelease) {
    return PageTraits{.hideOnRelease = hideOnRelease, .blockIndexLink = true, .dpv1IndexLink = true};
}

}  // namespace

// Example: kFunctionBlockIndexLines puts BlockIndex at 720, and next becomes 1080. A following
// kBlockStandardLines gap moves next to 1200, its first row sits at 1200, and being 315 high it
// moves next to 1560.
std::vector<ui::LayoutRow> BlockColumn(const std::string& prefix,
                                       std::initializer_list<std::span<const ColumnLine>> parts,
                                       std::initializer_list<int16_t> unitRows, const ui::LayoutRow& help) {
    using namespace layout;
    std::vector<ui::LayoutRow> rows;
    int32_t next = 0;
    int16_t tab = 0;
    for (std::span<const ColumnLine> part : parts) {
        for (const ColumnLine& e : part) {
            switch (e.kind) {
                case ColumnLine::Heading:
                    rows.push_back(label(e.text, {kRowLeft, e.top, kRowWidth, e.height}, e.caption));
                    // A heading sets the next top outright, so gaps or rows before it don't shift
                    // the rows that follow it.
                    next = e.firstRow;
                    break;
                case ColumnLine::Gap:
                    next += e.gap;
                    break;
                case ColumnLine::Row: {
                    const char* tag = keep(prefix + e.text);
                    const int32_t height = e.controlType == ctBitEnum ? kTallRowHeight : kRowHeight;
                    ui::LayoutRow row = std::string_view(e.text) == "BlockIndex"
                                            ? paramField(e.index, "", tag, {kRowLeft, next, 2295, height}, tab, ctEdit,
                                                         {labelWidth(-70), kNoUnit, labelText("Block Index")})
                                            : paramField(e.index, "", tag, {kRowLeft, next, kRowWidth, height}, tab,
                                                         e.controlType, {labelWidth(-40), unitWidth(-15)});
                    // unitRows is matched against control indexes, not against positions in the
                    // column.
                    if (std::find(unitRows.begin(), unitRows.end(), e.index) != unitRows.end())
                        row.props.push_back(kUnitText);
                    rows.push_back(std::move(row));
                    // This leaves 45 below a normal row (360 - 315) and 105 below a bit list (600
                    // - 495).
                    next += height == kTallRowHeight ? 600 : 360;
                    ++tab;
                    break;
                }
            }
        }
    }
    rows.push_back(help);
    rows.push_back(paramSite());
    return rows;
}

ProfileBlockPage::ProfileBlockPage(std::string className, const PageLayout& layout, std::string narrowTag,
                                   bool hideOnRelease)
    : NavigationPage(std::move(className), layout, blockTraits(hideOnRelease), NavForm::Nested),
      narrowTag_(std::move(narrowTag)),
      lastWidth_(layout.size.width),
      lastHeight_(layout.size.height) {}

void ProfileBlockPage::onResize() {
    // With a host now 9000 wide and a last width of 7710, dW is 1290 and every control that widens
    // grows by 1290.
    const int32_t dW = twips(width()) - lastWidth_;
    const int32_t dH = twips(height()) - lastHeight_;
    if (dW == 0 && dH == 0) return;
    double bottom = 0;
    for (const auto& c : std::vector<ui::ControlPtr>(controls())) {
        try {
            if (c->top() > bottom) bottom = c->top() + c->height();
            auto field = std::dynamic_pointer_cast<PXKCTL01::ctlParameter>(c);
            // An empty narrowTag_ matches no row, so every control widens.
            const bool narrow = field && !narrowTag_.empty() && field->parameterTag() == narrowTag_;
            if (!narrow && dW != 0) c->setWidth(c->width() + dW);
        } catch (const com::Error&) {
            // a width below zero: this control keeps its width, the others still follow
        }
    }
    lastWidth_ = twips(width());
    lastHeight_ = twips(height());
    // The height follows the rows whatever the host gave; the pass this starts changes nothing.
    setHeight(bottom);
}

bool ProfileBlockPage::ShowControl(const std::string& controlPfad, const std::string& ctlName) {
    std::string path = controlPfad;
    // NavIsOwnPfad takes the path by reference, hence the copy; a path that isn't this page's own
    // returns false before any search.
    if (!NavIsOwnPfad(nullptr, ctlName, path)) return false;
    ui::ControlPtr found;
    const bool result = NavShowControl(path, controls(), found);
    try {
        auto* pane = dynamic_cast<ctlScrollPane*>(page());
        // Rows below what a 16-bit scroll value reaches get the focus but are not scrolled to.
        if (pane && found)
            com::putProperty(pane->object(), ctlScrollPane::kDispScrollValue,
                             com::Variant(com::Variant(found->top()).toInteger()));
    } catch (const com::Error&) {
    }
    return result;
}

}  // namespace QDV730DTM
