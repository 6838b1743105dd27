/*
 * Records measured values into an attached archive and turns them into text. Attach stores the
 * curve collection and the archive and clears the ranges; InitControls and ExitControls switch
 * recording on and off. Each ParameterChanged checks the changed element against every curve's
 * DataElement. It appends a sample for each matching curve that passes records(). Dump and state
 * read the archive back through the same curve list, and members publishes the extender members
 * plus the control's own under fixed dispatch ids.
 */
#include "platform/archive/ctlDTMArchive.h"

#include <algorithm>
#include <cmath>

#include "platform/com/Error.h"
#include "platform/os/Clock.h"
#include "platform/os/Locale.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Driver.h"

namespace NKTDTMArchive {

namespace {

constexpr const char* kSource = "ctlDTMArchive";

// Pairs the control's class name with a factory that returns a new instance.
const ui::Registration kReg{"NKTDTMArchive.ctlDTMArchive", [] { return std::make_shared<ctlDTMArchive>(); }};

// What the toolkit prints for a number: Double with up to 15 significant digits.
std::string number(double v) { return com::Variant(v).toString(); }

// A sample's time as ISO 8601, with the milliseconds where it has some.
std::string timeText(double date) {
    const os::LocalTime t = os::localTimeFromOleDate(date);
    std::string text = os::formatLocalTime(t, "yyyy-mm-ddThh:nn:ss");
    // Milliseconds are added only when non-zero. Adding 1000 pads them: 5 ms gives "1005", whose
    // last three characters make ".005".
    if (t.millisecond != 0) {
        const std::string ms = std::to_string(1000 + t.millisecond);
        text += "." + ms.substr(1);
    }
    return text;
}

}  // namespace

ctlDTMArchive::ctlDTMArchive() : UserControl("ctlDTMArchive") {}

void ctlDTMArchive::CurveCount(int16_t value) {
    // A negative count raises before the field changes, so the old value stays.
    if (value < 0) throw com::Error(ui::kInvalidPropertyValue, kSource, "Invalid property value");
    curveCount_ = value;
}

void ctlDTMArchive::Attach(const com::ObjectPtr& context, const std::shared_ptr<com::Collection>& curves,
                           const IArchivePtr& archive) {
    // The context may be nothing; only the curve list and the archive are required.
    if (!curves || !archive) throw com::Error(com::err::InvalidProcedureCall, kSource, "Invalid procedure call");
    context_ = context;
    curves_ = curves;
    archive_ = archive;
    // The ranges belong to the previous attachment, so they start afresh.
    ranges_.clear();
}

void ctlDTMArchive::InitControls() { running_ = true; }

void ctlDTMArchive::ExitControls() { running_ = false; }

std::vector<IArchiveCurvePtr> ctlDTMArchive::curveObjects() const {
    std::vector<IArchiveCurvePtr> out;
    if (!curves_) return out;
    // Items that are not objects, or whose toObject conversion yields null, are skipped.
    for (const com::Variant& item : *curves_)
        if (auto curve = item.isObject() ? item.toObject<IArchiveCurve>() : nullptr) out.push_back(curve);
    return out;
}

bool ctlDTMArchive::records(const IArchiveCurve& curve) const {
    const int16_t bit = curve.CurveIndex();
    // A curve records only when it is enabled and its index names a bit from 0 to 31 that is set
    // in the archive's mask. Mask 5 (binary 101) records indexes 0 and 2, and mask -1 records
    // every index. archive_ must not be null here; both callers check it.
    return curve.Enabled() && bit >= 0 && bit < 32 && ((static_cast<uint32_t>(archive_->CurveMask()) >> bit) & 1u);
}

void ctlDTMArchive::ParameterChanged(const PXKRT02::IPrivateDataElementPtr& element) {
    // Nothing is recorded before InitControls, after ExitControls or while no archive is attached.
    if (!running_ || !archive_ || !element) return;
    for (const auto& curve : curveObjects()) {
        // Curves are matched by the identity of their data element, so several curves bound to one
        // element each get a sample.
        if (curve->DataElement() != element || !records(*curve)) continue;
        const com::Variant value = element->TransientValue();
        // Non-numeric values are skipped here and NaN or infinity below, so only finite numbers
        // reach the archive.
        if (!com::isNumeric(value)) continue;
        const double v = value.toDouble();
        if (!std::isfinite(v)) continue;
        // The time is the sample clock's present value when the change arrives, not a time taken
        // from the element.
        archive_->AddSample(curve->CurveId(), os::sampleClock().now(), v);
        if (!updateActRanges_) continue;
        // A curve's first value opens its range at [v, v] and later values widen it: 3, then 1,
        // then 7 gives low 1 and high 7.
        auto [it, fresh] = ranges_.try_emplace(curve->CurveId(), Range{v, v});
        if (!fresh) it->second = {std::min(it->second.low, v), std::max(it->second.high, v)};
    }
}

void ctlDTMArchive::ParameterSetChanged() {
    // A whole new data set: the values shown are those of the archive, nothing to record.
}

// Null when no value has been recorded for the id since Attach, which is always the case while
// UpdateActRanges is off.
const ctlDTMArchive::Range* ctlDTMArchive::actualRange(int32_t curveId) const {
    auto it = ranges_.find(curveId);
    return it == ranges_.end() ? nullptr : &it->second;
}

std::string ctlDTMArchive::Dump() const {
    std::string out;
    for (const auto& curve : curveObjects()) {
        // Each field escaped as a page dump escapes it: the caption and unit end where the line says.
        out += "curve " + std::to_string(curve->CurveId()) + " " + ui::quoted(curve->Caption()) + " [" +
               ui::printable(curve->UnitText()) + "] " + (archive_ && records(*curve) ? "on" : "off") + ":";
        // Without an archive, each curve prints as off with no samples.
        if (archive_)
            for (const Sample& s : archive_->Samples(curve->CurveId()))
                out += " " + timeText(s.time) + "=" + number(s.value);
        out += '\n';
    }
    return out;
}

std::string ctlDTMArchive::state() const {
    const auto curves = curveObjects();
    size_t samples = 0;
    // Counts only the samples of attached curves; archive lists under other ids are not included.
    if (archive_)
        for (const auto& c : curves) samples += archive_->Samples(c->CurveId()).size();
    std::string s = "curves=" + std::to_string(curves.size()) + " samples=" + std::to_string(samples);
    if (running_) s += " recording";
    if (!unlocked_) s += " locked";
    return s;
}

void ctlDTMArchive::onReadProperties(const com::PropertyBag& bag) {
    // Goes through the setter, so a negative stored count raises just as a negative assignment
    // does.
    CurveCount(bag.ReadProperty("curvecount", int16_t{8}).toInteger());
    updateActRanges_ = bag.ReadProperty("updateactranges", false).toBool();
    minHeight_ = bag.ReadProperty("minheight", 0.0f).toSingle();
    minWidth_ = bag.ReadProperty("minwidth", 0.0f).toSingle();
    propColWidth_ = bag.ReadProperty("propcolwidth", int32_t{0}).toLong();
}

void ctlDTMArchive::onWriteProperties(com::PropertyBag& bag) {
    // Each property is written with the same default that onReadProperties reads with, which keeps
    // the two in step.
    bag.WriteProperty("curvecount", curveCount_, int16_t{8});
    bag.WriteProperty("updateactranges", updateActRanges_, false);
    bag.WriteProperty("minheight", minHeight_, 0.0f);
    bag.WriteProperty("minwidth", minWidth_, 0.0f);
    bag.WriteProperty("propcolwidth", propColWidth_, int32_t{0});
}

const com::MemberTable* ctlDTMArchive::members() const {
    using M = com::Members<ctlDTMArchive>;
    using V = com::Variant;
    using Args = std::vector<V>;
    // Shared by the methods below: a missing argument raises Invalid procedure call instead of
    // indexing past the end.
    auto arg = [](Args& a, size_t k) {
        if (a.size() <= k) throw com::Error(com::err::InvalidProcedureCall, kSource, "Invalid procedure call");
        return a[k];
    };
    // Built once by an immediately invoked lambda, starting from the extender members of the base
    // control.
    static const com::MemberTable table([&] {
        std::vector<com::Member> m = Control::extenderMembers();
        m.push_back(M::property(
            "CurveCount", kDispCurveCount, [](ctlDTMArchive& c) { return V(c.CurveCount()); },
            [](ctlDTMArchive& c, const V& v) { c.CurveCount(v.toInteger()); }));
        m.push_back(M::property(
            "GridVisible", kDispGridVisible, [](ctlDTMArchive& c) { return V(c.GridVisible()); },
            [](ctlDTMArchive& c, const V& v) { c.GridVisible(v.toBool()); }));
        m.push_back(M::property(
            "ToolbarVisible", kDispToolbarVisible, [](ctlDTMArchive& c) { return V(c.ToolbarVisible()); },
            [](ctlDTMArchive& c, const V& v) { c.ToolbarVisible(v.toBool()); }));
        m.push_back(M::method("Attach", kDispAttach, [arg](ctlDTMArchive& c, Args& a) {
            const V context = arg(a, 0);
            // A context that is not an object is passed as null. The other two go to Attach, which
            // raises if either is missing.
            c.Attach(context.isObject() ? context.asObject() : nullptr, arg(a, 1).toObject<com::Collection>(),
                     arg(a, 2).toObject<IArchive>());
        }));
        m.push_back(M::property("Curves", kDispCurves,
                                [](ctlDTMArchive& c) { return c.Curves() ? V(c.Curves()) : V::nothing(); }));
        m.push_back(M::method("InitControls", kDispInitControls, [](ctlDTMArchive& c) { c.InitControls(); }));
        m.push_back(M::method("ExitControls", kDispExitControls, [](ctlDTMArchive& c) { c.ExitControls(); }));
        m.push_back(M::method("ParameterChanged", kDispParameterChanged, [arg](ctlDTMArchive& c, Args& a) {
            c.ParameterChanged(arg(a, 0).toObject<PXKRT02::IPrivateDataElement>());
        }));
        m.push_back(M::method("ParameterSetChanged", kDispParameterSetChanged,
                              [](ctlDTMArchive& c) { c.ParameterSetChanged(); }));
        m.push_back(M::method("LockStateChanged", kDispLockStateChanged,
                              [arg](ctlDTMArchive& c, Args& a) { c.LockStateChanged(arg(a, 0).toBool()); }));
        m.push_back(M::method("SetLanguage", kDispSetLanguage,
                              [arg](ctlDTMArchive& c, Args& a) { c.SetLanguage(arg(a, 0).toLong()); }));
        m.push_back(M::method("Dump", 0x60030013, [](ctlDTMArchive& c) { return V(c.Dump()); }));
        return m;
    }());
    return &table;
}

}  // namespace NKTDTMArchive
