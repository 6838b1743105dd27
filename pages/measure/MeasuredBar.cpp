/*
 * Keeps one ctlBar in step with its three elements, either when a single element changes or by
 * reading all three from the context's parameters. BarFollowElement matches the element's name
 * against the bar's paths. BarFromDataSet looks each path up. Both pass to apply, which uses the
 * element's transient value.
 */
#include "pages/measure/MeasuredBar.h"

#include "datamodel/clsDataElement.h"
#include "pages/common/PageBase.h"
#include "pages/common/ctlBar.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

enum class Part { Value, Lo, Hi };

// A value sets the bar and a tool tip of description and bracketed unit. A limit sets both its
// mark and the matching end of the range.
void apply(PageBase& page, const MeasuredBar& bar, Part part, const clsDataElement& element) {
    auto control = page.get<ctlBar>(bar.bar);
    const com::Variant v = element.TransientValue();
    switch (part) {
        case Part::Value:
            control->Value(v);
            control->setToolTipText(element.Description() + " [" + element.UnitString(page.GetDTMContext()) + "]");
            break;
        case Part::Lo:
            control->LimitMin(v);
            control->RangeMin(v);  // a limit that is no number keeps the range
            break;
        case Part::Hi:
            control->LimitMax(v);
            control->RangeMax(v);
            break;
    }
}

}  // namespace

// Names must match exactly, and the value path is tried first. Returning false lets callers go on
// to the next bar.
bool BarFollowElement(PageBase& page, const MeasuredBar& bar, const clsDataElement& element) {
    const std::string name = element.Name();
    if (name == bar.value) {
        apply(page, bar, Part::Value, element);
    } else if (name == bar.lo) {
        apply(page, bar, Part::Lo, element);
    } else if (name == bar.hi) {
        apply(page, bar, Part::Hi, element);
    } else {
        return false;
    }
    return true;
}

void BarFromDataSet(PageBase& page, const MeasuredBar& bar) {
    auto context = page.GetDTMContext();
    // Without a context, the bar keeps what it shows.
    if (!context) return;
    const std::pair<const std::string*, Part> parts[] = {
        {&bar.value, Part::Value}, {&bar.lo, Part::Lo}, {&bar.hi, Part::Hi}};
    // A path that is not found, or not a clsDataElement, is skipped while the other parts still
    // apply.
    for (const auto& [path, part] : parts)
        if (auto element = std::dynamic_pointer_cast<clsDataElement>(context->Parameters()->Find(*path)))
            apply(page, bar, part, *element);
}

}  // namespace QDV730DTM
