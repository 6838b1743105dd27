#pragma once
// The archive control: records the measured values of the curves a page attaches into the
// archive object and shows them. Headless: what it would draw is its state in the page dump and
// the text of Dump().
//
// A curve records while the control runs (InitControls to ExitControls), the curve is Enabled
// and its bit (CurveIndex) is set in the archive's mask: every ParameterChanged of the curve's
// own data element appends one sample, the element's value at the clock's present time, under
// the curve's CurveId. A value that is not a number is not recorded. With UpdateActRanges the
// control keeps the lowest and highest value recorded per curve since it was attached.

#include <map>
#include <memory>
#include <string>

#include "platform/archive/IArchive.h"
#include "platform/com/Collection.h"
#include "platform/ui/UserControl.h"

namespace NKTDTMArchive {

class ctlDTMArchive : public ui::UserControl {
  public:
    ctlDTMArchive();

    static constexpr int32_t kDispGridVisible = 0x68030002;
    static constexpr int32_t kDispToolbarVisible = 0x68030003;
    static constexpr int32_t kDispCurveCount = 0x68030015;
    static constexpr int32_t kDispAttach = 0x6003000B;
    static constexpr int32_t kDispSetLanguage = 0x6003000C;
    static constexpr int32_t kDispExitControls = 0x6003000D;
    static constexpr int32_t kDispParameterChanged = 0x6003000E;
    static constexpr int32_t kDispParameterSetChanged = 0x6003000F;
    static constexpr int32_t kDispLockStateChanged = 0x60030010;
    static constexpr int32_t kDispCurves = 0x60030011;
    static constexpr int32_t kDispInitControls = 0x60030012;

    // Design properties.
    int16_t CurveCount() const { return curveCount_; }
    // 0 or more; a negative count raises Invalid property value (380).
    void CurveCount(int16_t value);
    bool UpdateActRanges() const { return updateActRanges_; }
    void UpdateActRanges(bool value) { updateActRanges_ = value; }
    float MinHeight() const { return minHeight_; }
    float MinWidth() const { return minWidth_; }
    int32_t PropColWidth() const { return propColWidth_; }
    bool GridVisible() const { return gridVisible_; }
    void GridVisible(bool value) { gridVisible_ = value; }
    bool ToolbarVisible() const { return toolbarVisible_; }
    void ToolbarVisible(bool value) { toolbarVisible_ = value; }

    // The curves (IArchiveCurve items) and the archive they record into; the control keeps both.
    // Nothing as the curve list or the archive raises Invalid procedure call (5).
    void Attach(const com::ObjectPtr& context, const std::shared_ptr<com::Collection>& curves,
                const IArchivePtr& archive);
    std::shared_ptr<com::Collection> Curves() const { return curves_; }
    IArchivePtr Archive() const { return archive_; }

    void InitControls();
    void ExitControls();
    bool running() const { return running_; }
    void ParameterChanged(const PXKRT02::IPrivateDataElementPtr& element);
    void ParameterSetChanged();
    void LockStateChanged(bool enabled) { unlocked_ = enabled; }
    bool unlocked() const { return unlocked_; }
    void SetLanguage(int32_t languageId) { language_ = languageId; }
    int32_t language() const { return language_; }

    // The lowest and highest value recorded for a curve id since the control was attached.
    struct Range {
        double low, high;
    };
    const Range* actualRange(int32_t curveId) const;

    // Every attached curve with its samples, one curve a line:
    //   curve <id> "<caption>" [<unit>] on|off: <time>=<value> ...
    // the caption and the unit escaped as the fields of a page dump are.
    // time in ISO 8601 ("2024-01-01T00:00:04", ".mmm" added for milliseconds), values with up
    // to 15 significant digits.
    std::string Dump() const;

    std::string state() const override;
    const com::MemberTable* members() const override;

  protected:
    void onReadProperties(const com::PropertyBag& bag) override;
    void onWriteProperties(com::PropertyBag& bag) override;

  private:
    std::vector<IArchiveCurvePtr> curveObjects() const;
    bool records(const IArchiveCurve& curve) const;

    int16_t curveCount_ = 8;
    bool updateActRanges_ = false;
    float minHeight_ = 0, minWidth_ = 0;
    int32_t propColWidth_ = 0;
    bool gridVisible_ = true;
    bool toolbarVisible_ = true;
    com::ObjectPtr context_;
    std::shared_ptr<com::Collection> curves_;
    IArchivePtr archive_;
    bool running_ = false;
    bool unlocked_ = true;
    int32_t language_ = 0;
    std::map<int32_t, Range> ranges_;
};

}  // namespace NKTDTMArchive
