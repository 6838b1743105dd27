#pragma once
// The archive of measured values of one DTM instance, and the curve objects that a page binds
// to data elements and hands to the archive control.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Object.h"
#include "platform/runtime/IPersistComponent.h"
#include "platform/runtime/RuntimeFwd.h"

namespace NKTDTMArchive {

// One recorded value: the time as an OLE date and the value.
struct Sample {
    double time = 0;
    double value = 0;
    friend bool operator==(const Sample&, const Sample&) = default;
};

// The record nodes of a curve (the value with its status), by key.
struct IArchiveElements : virtual com::Object {
    virtual com::ObjectPtr Add(const com::ObjectPtr& element, const std::string& key) = 0;
    virtual int32_t Count() const = 0;
    // From 1; Subscript out of range (9) beyond.
    virtual com::ObjectPtr Item(int32_t index) const = 0;
};

struct IArchiveCurve : virtual com::Object {
    virtual PXKRT02::IPrivateDataElementPtr DataElement() const = 0;
    virtual void DataElement(const PXKRT02::IPrivateDataElementPtr& value) = 0;
    virtual int32_t CurveId() const = 0;
    virtual void CurveId(int32_t value) = 0;
    virtual bool Enabled() const = 0;
    virtual void Enabled(bool value) = 0;
    // The value axis: upper and lower bound, then the initial upper and lower bound of the view
    // (0 and 0: the view follows the recorded values).
    virtual void SetBounds(double upper, double lower, double viewUpper, double viewLower) = 0;
    virtual PXKRT02::IPrivateDataElementPtr HiLimitElement() const = 0;
    virtual void HiLimitElement(const PXKRT02::IPrivateDataElementPtr& value) = 0;
    virtual PXKRT02::IPrivateDataElementPtr LoLimitElement() const = 0;
    virtual void LoLimitElement(const PXKRT02::IPrivateDataElementPtr& value) = 0;
    virtual std::shared_ptr<IArchiveElements> Elements() const = 0;
    virtual std::string ValueFormat() const = 0;
    virtual void ValueFormat(const std::string& value) = 0;
    virtual int16_t CurveIndex() const = 0;
    virtual void CurveIndex(int16_t value) = 0;
    virtual std::string Caption() const = 0;
    virtual void Caption(const std::string& value) = 0;
    virtual std::string UnitText() const = 0;
    virtual void UnitText(const std::string& value) = 0;
};

// The archive object: persisted with the instance data; it keeps the mask of enabled curves and
// the samples of every curve by curve id.
struct IArchive : virtual PXKRT02::IPersistComponent {
    // One bit per curve position; -1 (all bits) asks the archive page to set the mask up anew.
    virtual int32_t CurveMask() const = 0;
    virtual void CurveMask(int32_t value) = 0;

    // Appends a sample to a curve; the oldest samples go once a curve holds MaxSamples.
    virtual void AddSample(int32_t curveId, double time, double value) = 0;
    virtual std::vector<Sample> Samples(int32_t curveId) const = 0;
    // The ids of the curves that hold samples, ascending.
    virtual std::vector<int32_t> CurveIds() const = 0;
    virtual void ClearSamples() = 0;
    virtual int32_t MaxSamples() const = 0;
    // At least 1; a lower value raises Invalid property value (380).
    virtual void MaxSamples(int32_t value) = 0;
};

using IArchivePtr = std::shared_ptr<IArchive>;
using IArchiveCurvePtr = std::shared_ptr<IArchiveCurve>;

}  // namespace NKTDTMArchive
