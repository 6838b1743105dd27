/*
 * Implements the curve record and its ordered, optionally keyed collection of elements, and
 * publishes the curve's scalar properties by name and dispatch id.
 */
#include "platform/archive/clsArchiveCurve.h"

#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"

namespace NKTDTMArchive {

com::ObjectPtr clsArchiveElements::Add(const com::ObjectPtr& element, const std::string& key) {
    // Only non-empty keys must be unique, so an empty key can be added any number of times. The
    // check scans the whole list, so it takes time linear in Count.
    if (!key.empty())
        for (auto& [k, e] : items_)
            if (k == key)
                throw com::Error(com::err::KeyAlreadyAssociated, "clsArchiveElements",
                                 "This key is already associated with an element of this collection");
    // Insertion order is kept, and Item indexes by that order.
    items_.emplace_back(key, element);
    return element;
}

com::ObjectPtr clsArchiveElements::Item(int32_t index) const {
    // Indexes are 1-based: Item(1) is the first element added and Item(Count) the last.
    if (index < 1 || index > Count())
        throw com::Error(com::err::SubscriptOutOfRange, "clsArchiveElements", "Subscript out of range");
    return items_[index - 1].second;
}

// Each curve creates its own elements collection at construction, so Elements is not null on a new
// curve.
clsArchiveCurve::clsArchiveCurve() : elements_(std::make_shared<clsArchiveElements>()) {}

void clsArchiveCurve::SetBounds(double upper, double lower, double viewUpper, double viewLower) {
    // Stored in argument order, the order bounds() gives them back.
    bounds_[0] = upper;
    bounds_[1] = lower;
    bounds_[2] = viewUpper;
    bounds_[3] = viewLower;
}

const com::MemberTable* clsArchiveCurve::members() const {
    using M = com::Members<clsArchiveCurve>;
    using V = com::Variant;
    // Publishes only the six scalar properties; the data elements, the limit elements and the
    // elements collection are not listed here.
    static const com::MemberTable table{
        M::property(
            "CurveId", 1, [](clsArchiveCurve& c) { return V(c.CurveId()); },
            [](clsArchiveCurve& c, const V& v) { c.CurveId(v.toLong()); }),
        M::property(
            "Enabled", 2, [](clsArchiveCurve& c) { return V(c.Enabled()); },
            [](clsArchiveCurve& c, const V& v) { c.Enabled(v.toBool()); }),
        M::property(
            "CurveIndex", 3, [](clsArchiveCurve& c) { return V(c.CurveIndex()); },
            [](clsArchiveCurve& c, const V& v) { c.CurveIndex(v.toInteger()); }),
        M::property(
            "Caption", 4, [](clsArchiveCurve& c) { return V(c.Caption()); },
            [](clsArchiveCurve& c, const V& v) { c.Caption(v.toString()); }),
        M::property(
            "UnitText", 5, [](clsArchiveCurve& c) { return V(c.UnitText()); },
            [](clsArchiveCurve& c, const V& v) { c.UnitText(v.toString()); }),
        M::property(
            "ValueFormat", 6, [](clsArchiveCurve& c) { return V(c.ValueFormat()); },
            [](clsArchiveCurve& c, const V& v) { c.ValueFormat(v.toString()); }),
    };
    return &table;
}

}  // namespace NKTDTMArchive
