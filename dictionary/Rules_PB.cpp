/*
 * Rules of the physical block. DownloadPlace_PhysicalBlock puts the write-lock parameter at the
 * head or the tail of a download. OnChange_ManuSpecPhysicalBlock hands IDENT_NUMBER_SELECTOR to
 * SwitchIdentNumber, and splits DIAGNOSIS_EXTENSION into its manufacturer and profile parts.
 * OnRead_ManuSpecPhysicalBlock joins the days and milliseconds of the operating hours into
 * OPERATION_TIME. A derived element only counts as read from the device when its source matches
 * the source's device value.
 */
#include "dictionary/Rules_PB.h"

#include <string_view>
#include <vector>

#include "core/Conversions.h"
#include "datamodel/SlaveBusParamSet.h"
#include "datamodel/clsDataElement.h"
#include "dictionary/DataModelHelpers.h"
#include "platform/runtime/IParameters.h"

namespace QDV730DTM {

namespace {

constexpr const char* kDiagnosisExtension = "PHYS/DIAGNOSIS_EXTENSION";
constexpr const char* kManufacturerPart = "PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Qdv";
constexpr const char* kProfilePart = "PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Profibus";
constexpr const char* kDays = "PHYS/MANU/OPERATION_HOUR/days";
constexpr const char* kMilliseconds = "PHYS/MANU/OPERATION_HOUR/milliseconds";
constexpr const char* kOperationTime = "PHYS/OPERATION_TIME";
constexpr std::string_view kWriteLocking = "PHYS/WRITE_LOCKING";
constexpr int32_t kUnlocked = 2457;  // the profile's value for "no write lock"; 0 locks

// A derived value whose source holds what the device delivered counts as read from the device.
void takeAsDeviceValue(clsDataElement& e) {
    // Copying the transient value makes the element show no pending change, and the persistent
    // value is cleared.
    e.DeviceValue(e.TransientValue());
    e.PersistentValue(com::Variant());
}

}  // namespace

// Every other element keeps its order. The unlock value 2457 goes first, so the later writes reach
// an unlocked device. Any other value, including one that is not numeric, goes last, so the lock
// comes after everything else is written.
PXKRT02::DownloadPlace DownloadPlace_PhysicalBlock(const clsDataElement& element) {
    if (element.BlockType() != pbfPhysicalBlock || element.Name() != kWriteLocking)
        return PXKRT02::DownloadPlace::InOrder;
    const com::Variant value = element.TransientValue();
    const bool unlocks = com::isNumeric(value) && value.toDouble() == kUnlocked;
    return unlocks ? PXKRT02::DownloadPlace::First : PXKRT02::DownloadPlace::Last;
}

void OnChange_ManuSpecPhysicalBlock(const std::shared_ptr<clsDataElement>& element,
                                    const std::shared_ptr<PXKRT02::IParameters>& parameters) {
    const std::string& name = element->Name();
    if (name == "PHYS/IDENT_NUMBER_SELECTOR") {
        SwitchIdentNumber(element, parameters);
        return;
    }
    if (name != kDiagnosisExtension) return;

    const auto q = GetElement(*parameters, kManufacturerPart);
    const auto p = GetElement(*parameters, kProfilePart);
    const com::Variant whole = element->TransientValue();
    // If any of the three values is not a byte array, both parts keep their values but are still
    // announced below.
    if (whole.isByteArray() && q->TransientValue().isByteArray() && p->TransientValue().isByteArray()) {
        // The first n bytes (n being the manufacturer part's length) go to the manufacturer part,
        // and the remaining total − n bytes to the profile part. For example, if total is 6 and n
        // is 2, bytes 0–1 go to the first part and bytes 2–5 to the second.
        const int32_t n = q->ValueTypeLength();
        const int32_t total = element->ValueTypeLength();
        // Every byte is read before either part changes: a short array leaves both as they were.
        std::vector<uint8_t> first(std::max(n, 0)), rest(std::max(total - n, 0));
        for (int32_t i = 0; i < total; ++i) {
            const uint8_t b = whole.at(i).toByte();
            if (i < n)
                first[i] = b;
            else
                rest[i - n] = b;
        }
        q->TransientValue(com::Variant(std::move(first)));
        p->TransientValue(com::Variant(std::move(rest)));
        // The parts count as device values only when the whole value equals what the device
        // delivered.
        if (IsVariantEqual(whole, element->DeviceValue())) {
            takeAsDeviceValue(*q);
            takeAsDeviceValue(*p);
        }
    }
    parameters->NotifyChanged(q, "");
    parameters->NotifyChanged(p, "");
}

void OnRead_ManuSpecPhysicalBlock(const std::shared_ptr<clsDataElement>& element,
                                  const std::shared_ptr<PXKRT02::IParameters>& parameters, bool suppress) {
    const std::string& name = element->Name();
    if (name != kDays && name != kMilliseconds) return;

    const auto d = GetElement(*parameters, kDays);
    const auto ms = GetElement(*parameters, kMilliseconds);
    const auto t = GetElement(*parameters, kOperationTime);
    // The time is only composed when both sources hold a value; otherwise OPERATION_TIME keeps its
    // old text.
    if (!d->TransientValue().isEmpty() && !ms->TransientValue().isEmpty()) {
        int16_t hours = 0, minutes = 0, seconds = 0;
        // The milliseconds become hours, minutes and seconds. These are formatted as a long time
        // after the day count and a ";", so 12 days gives "12;" followed by that time.
        MsToHourMinSec(ms->TransientValue().toLong(), hours, minutes, seconds);
        const com::Variant timeOfDay(com::timeSerial(hours, minutes, seconds));
        t->TransientValue(com::Variant(d->TransientValue().toString() + ";" + com::format(timeOfDay, "Long Time")));
        // Only the days are compared with their device value; the milliseconds need only have one.
        if (!d->DeviceValue().isEmpty() && !ms->DeviceValue().isEmpty() &&
            IsVariantEqual(d->TransientValue(), d->DeviceValue()))
            takeAsDeviceValue(*t);
    }
    // suppress skips the announcement, but OPERATION_TIME has already been updated.
    if (!suppress) parameters->NotifyChanged(t, "");
}

}  // namespace QDV730DTM
