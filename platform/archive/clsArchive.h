#pragma once
// The archive object. "CheckCurveEnabled" (the name the DTM object sets on a new instance) and
// CurveMask are one property: -1 on a new instance, so the archive page enables every curve it
// binds at its first opening.
//
// Saved form in the property bag (keys "Archive_..."): the mask, the sample limit, the number
// of curves and per curve its id and its samples as text "time;value" pairs joined by "|",
// each number with 17 significant digits so a load gives back exactly what was saved. A load
// of damaged data answers False and leaves the archive as it was.

#include <map>
#include <vector>

#include "platform/archive/IArchive.h"

namespace NKTDTMArchive {

class clsArchive : public IArchive {
  public:
    clsArchive() = default;

    std::string typeName() const override { return "clsArchive"; }
    const com::MemberTable* members() const override;

    int32_t CurveMask() const override { return mask_; }
    void CurveMask(int32_t value) override { mask_ = value; }
    // By name only: the same value as CurveMask, as a 16-bit integer is widened.
    int32_t CheckCurveEnabled() const { return mask_; }
    void CheckCurveEnabled(int32_t value) { mask_ = value; }

    void AddSample(int32_t curveId, double time, double value) override;
    std::vector<Sample> Samples(int32_t curveId) const override;
    std::vector<int32_t> CurveIds() const override;
    void ClearSamples() override { samples_.clear(); }
    int32_t MaxSamples() const override { return maxSamples_; }
    void MaxSamples(int32_t value) override;

    bool InitNew(const com::ObjectPtr& source) override;
    bool ReadFromPropBag(com::PropertyBag& bag) override;
    bool WriteToPropBag(com::PropertyBag& bag) override;

    static constexpr int32_t kDefaultMaxSamples = 10000;

  private:
    int32_t mask_ = -1;
    int32_t maxSamples_ = kDefaultMaxSamples;
    std::map<int32_t, std::vector<Sample>> samples_;
};

}  // namespace NKTDTMArchive
