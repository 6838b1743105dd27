#pragma once
// A bar indicator that follows one measured value: the value element moves the bar and names it
// in the bar's tool tip, the two limit elements set the limit marks and the range, so the range
// always spans the limits.

#include <memory>
#include <string>

namespace QDV730DTM {

class PageBase;
class clsDataElement;

struct MeasuredBar {
    std::string bar;    // the ctlBar control of the page
    std::string value;  // element paths
    std::string lo;
    std::string hi;
};

// Sets the bar from the element when the element is one of the bar's three; False otherwise.
bool BarFollowElement(PageBase& page, const MeasuredBar& bar, const clsDataElement& element);
// Sets the bar from the data set: value, then lower, then upper limit.
void BarFromDataSet(PageBase& page, const MeasuredBar& bar);

}  // namespace QDV730DTM
