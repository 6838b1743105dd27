#pragma once
// The two tab-strip mechanisms of the pages.
//
// Design-time strip: the tabs are stored with the page; a tab's key names the control it shows.
// A page calls DesignTabStrip_Click from its strip's Click and at the end of its InitControls.
//
// Block strip: the tabs come from the dictionary list "<page>_TabStrip_Profil" (ident-number
// selector 0) or "<page>_TabStrip_Manu" (any other value); a key is a control name followed by
// the block digit ("ctlIOpFuncAI3"). Each page owns one BlockTabStrip and gives only its variant:
//
//   BlockTabVariant v;
//   v.captionKey = CaptionKey::PageAndTabKey;              // or TabKey
//   v.channel    = BlockTabStrip::ChannelByBlockKind();    // what "%d" in a caption stands for
//   v.allowed    = {{"ctlAlarmAI", 1, 8}};                 // the only controls a key may drive
//   v.statusBar  = "ctlStatus";                            // requests removed/added around a re-target
//   tabs_ = std::make_unique<BlockTabStrip>(*this, v);
//
// and wires: strip Click -> tabs_->TabStrip_Click(); the end of InitControls -> TabStrip_Click();
// ParameterSetChangedCtl -> tabs_->ParameterSetChanged(); ParameterChangedCtl ->
// tabs_->ParameterChanged(element); the language step -> tabs_->TabStrip_Captions().

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/clsDataElement.h"
#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"
#include "platform/ui/TabStrip.h"

namespace PXKRT02 {
struct IDictionarySection;
}

namespace QDV730DTM {

class PageBase;

// Shows the control of the selected tab and hides the controls of the others. A key that names
// no control is passed over; with no selected tab nothing changes.
void DesignTabStrip_Click(PageBase& page, bool trace = true, const std::string& stripName = "TabStrip");

// The kind of function block n, "AI" or "TOT", from its DTM item "~/BLOCK/<n>"; "" when the
// item is missing or holds anything else.
std::string BlockKind(const PXKRT02::IDTMContextPtr& context, int16_t block);

// "ctlIOpFuncAI1" -> ("ctlIOpFuncAI", 1); cut before the last digit; no digit -> (key, 0).
void SplitTabKey(const std::string& key, std::string& name, int16_t& block);

enum class CaptionKey { TabKey, PageAndTabKey };
enum class ControlLookup { ByName, ByBlockType };

// A control a tab key may drive, with the block numbers it accepts.
struct AllowedTabControl {
    std::string name;
    int16_t minBlock = 1;
    int16_t maxBlock = 8;
};

class BlockTabStrip;

// The CHANNEL element of a tab's block (a name ending in "/CHANNEL"); nullptr when there is none.
using ChannelLookup =
    std::function<std::shared_ptr<clsDataElement>(const BlockTabStrip&, const std::string& name, int16_t block)>;

struct BlockTabVariant {
    CaptionKey captionKey = CaptionKey::TabKey;
    ChannelLookup channel;                  // none: "%d" is removed
    bool keepMarkerWithoutChannel = false;  // a missing CHANNEL leaves "%d" in the caption
    ControlLookup controls = ControlLookup::ByName;
    std::vector<AllowedTabControl> allowed;  // keys naming anything else are skipped
    std::string statusBar;                   // "" : no requests removed and added around a re-target
    bool traceBuildCaption = false;
    bool traceUpdate = false;
    // A frame behind a tab is passed over instead of re-targeted.
    bool ignoreUpdateErrors = false;
    // Runs after the tab's control was released and given its block index, before it starts
    // again (a page that gives its block page more than the index).
    std::function<void(const ui::ControlPtr& control, const std::string& name, int16_t block)> beforeInit;
    // Runs after the tab's control was re-targeted, before the requests are added again.
    std::function<void(const ui::ControlPtr& control, const std::string& name, int16_t block)> updateExtras;
    // Runs when GetTabs is asked (pages that trace the selector).
    std::function<void(int16_t selector)> onGetTabs;
};

class BlockTabStrip {
  public:
    BlockTabStrip(PageBase& page, BlockTabVariant variant, std::string stripName = "TabStrip");

    // Ready-made CHANNEL lookups.
    // By the block kind "~/BLOCK/<n>" holds ("AI" or "TOT").
    static ChannelLookup ChannelByBlockKind();
    // The analog input path of the block.
    static ChannelLookup ChannelOfAnalogInput();
    // By the control the key names: aiControl shows analog inputs, totControl totalizers.
    static ChannelLookup ChannelByPageClass(std::string aiControl, std::string totControl);
    // ChannelParameterName(block) asked of the control the key names; errors give none.
    static ChannelLookup ChannelFromNestedPage();

    std::string GetTabs(int16_t selector) const;
    void TabStrip_Update(const std::string& strTabs);
    void TabStrip_Captions();
    std::string TabStrip_BuildCaption(const std::shared_ptr<PXKRT02::IDictionarySection>& section,
                                      const std::string& key) const;
    // The first control of the page whose name occurs in key (case ignored) and the block class
    // after it; False (name "", class unknown) when no control name occurs.
    bool GetTabBlockType(const std::string& key, std::string& name, ProfibusBlockFlags& blockType) const;
    void SetControlVisible(const std::string& name, bool visible);
    // The strip's click: the selected tab's control shown (the others hidden) and re-targeted.
    void TabStrip_Click();
    // Releases the control of a tab and starts it again for block, between the status bar's
    // RemoveRequests and AddRequests.
    void UpdateControl(const std::string& name, int16_t block);

    // The reactions of the hosting page.
    void ParameterSetChanged();
    void ParameterChanged(const std::shared_ptr<clsDataElement>& element);

    // The control name a tab key drives ("" when the key is refused).
    std::string ControlOf(const std::string& key, int16_t* block = nullptr) const;
    PageBase& page() const { return page_; }
    ui::TabStrip& strip() const;
    const BlockTabVariant& variant() const { return variant_; }

  private:
    void updateFromSelector(const com::Variant& selector);
    void trace(const std::string& procedure, const std::string& message) const;

    PageBase& page_;
    BlockTabVariant variant_;
    std::string stripName_;
};

}  // namespace QDV730DTM
