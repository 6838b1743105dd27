/*
 * Declares the curve object and the keyed collection of elements that each curve holds through a
 * shared pointer. The curve is a plain holder: its setters store values without checks and its
 * getters return them as stored.
 */
#pragma once
// A curve of the archive: which data element it records, its limits, its record nodes and how
// it is shown. A page creates one per measured value each time it opens.

#include <vector>

#include "platform/archive/IArchive.h"

namespace NKTDTMArchive {

// Collection of objects indexed from 1 in insertion order, each with an optional unique string
// key.
class clsArchiveElements : public IArchiveElements {
  public:
    // Returns the element passed in. Raises an error when a non-empty key is already present.
    com::ObjectPtr Add(const com::ObjectPtr& element, const std::string& key) override;
    int32_t Count() const override { return static_cast<int32_t>(items_.size()); }
    // Raises Subscript out of range for an index outside 1..Count.
    com::ObjectPtr Item(int32_t index) const override;
    std::string typeName() const override { return "clsArchiveElements"; }

  private:
    // Key and element pairs; an empty key marks an element added without a key.
    std::vector<std::pair<std::string, com::ObjectPtr>> items_;
};

class clsArchiveCurve : public IArchiveCurve {
  public:
    clsArchiveCurve();

    std::string typeName() const override { return "clsArchiveCurve"; }
    const com::MemberTable* members() const override;

    PXKRT02::IPrivateDataElementPtr DataElement() const override { return element_; }
    void DataElement(const PXKRT02::IPrivateDataElementPtr& value) override { element_ = value; }
    int32_t CurveId() const override { return curveId_; }
    void CurveId(int32_t value) override { curveId_ = value; }
    bool Enabled() const override { return enabled_; }
    void Enabled(bool value) override { enabled_ = value; }
    void SetBounds(double upper, double lower, double viewUpper, double viewLower) override;
    PXKRT02::IPrivateDataElementPtr HiLimitElement() const override { return hi_; }
    void HiLimitElement(const PXKRT02::IPrivateDataElementPtr& value) override { hi_ = value; }
    PXKRT02::IPrivateDataElementPtr LoLimitElement() const override { return lo_; }
    void LoLimitElement(const PXKRT02::IPrivateDataElementPtr& value) override { lo_ = value; }
    std::shared_ptr<IArchiveElements> Elements() const override { return elements_; }
    std::string ValueFormat() const override { return format_; }
    void ValueFormat(const std::string& value) override { format_ = value; }
    // Bit of the archive's curve mask that gates recording. The default of -1 is outside 0..31, so
    // a new curve does not record until this is set.
    int16_t CurveIndex() const override { return curveIndex_; }
    void CurveIndex(int16_t value) override { curveIndex_ = value; }
    std::string Caption() const override { return caption_; }
    void Caption(const std::string& value) override { caption_ = value; }
    std::string UnitText() const override { return unit_; }
    void UnitText(const std::string& value) override { unit_ = value; }

    // The four numbers of SetBounds, in their order.
    const double* bounds() const { return bounds_; }

  private:
    PXKRT02::IPrivateDataElementPtr element_, hi_, lo_;
    // Id under which the archive control stores this curve's samples.
    int32_t curveId_ = -1;
    // A new curve starts disabled and does not record until Enabled is set.
    bool enabled_ = false;
    // Upper, lower, view upper and view lower, in SetBounds order.
    double bounds_[4] = {0, 0, 0, 0};
    // Created in the constructor and shared with every caller of Elements.
    std::shared_ptr<clsArchiveElements> elements_;
    std::string format_, caption_, unit_;
    int16_t curveIndex_ = -1;
};

}  // namespace NKTDTMArchive
