/*
 * Builds the diagnosis host page: three frames (overview, details, block table) plus per-block
 * tabs that all re-target one nested ctlDiagBlock view. The tab variant wires that view. Before
 * the view starts, its BlockPrefix is set from the selected tab's class and block number. Each
 * update then passes it the selected tab's caption and class. AddCycleRequests picks the device
 * items to keep read according to the selected tab and marks a few derived items dynamic;
 * RemoveRequests clears that mark. Parameter changes show or hide the block rows the profile does
 * not offer and keep the view's caption in step with channel changes. The error acknowledge button
 * is gated by user level and sends a converter command, and finished processes are passed back to
 * the writer.
 */
#include "pages/diagnosis/ctlDiagnosis.h"

#include "core/LangTexts.h"
#include "datamodel/ConversionsElement.h"
#include "dictionary/DataModel_P3_FB_AI.h"
#include "dictionary/DataModel_P3_FB_TOT.h"
#include "dictionary/DataModel_P3_TB_Coriolis.h"
#include "pages/common/DeviceCommands.h"
#include "pages/common/DeviceWrite.h"
#include "pages/common/LayoutRows.h"
#include "pages/common/StatusRequests.h"
#include "pages/diagnosis/ctlDiagBlock.h"
#include "platform/com/Error.h"
#include "platform/controls/ctlParameter.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/ITransferGroup.h"
#include "platform/runtime/IUserInformation.h"
#include "platform/ui/StandardControls.h"

namespace QDV730DTM {

namespace {

// The view starts before the page's own steps, so that the first tab click re-targets it.
constexpr PageTraits kTraits{.host = true, .nestedFirst = true, .ownTransferGroup = true};
constexpr int32_t kDispTabStripUpdate = 0x6003000F;

// This name must match both the ownControl entry in the layout and the view's entry in the
// variant's allowed list; get<ctlDiagBlock> below uses it too.
constexpr const char* kView = "ctlDiagBlock";
// Acknowledging writes to the device: not for observers and operators.
constexpr int32_t kAcknowledgeLevel = PXKRT02::userlevel::Maintenance;

// Shown while the cycle runs, derived by the data model from what the cycle reads.
constexpr const char* kDerived[] = {"PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Qdv",
                                    "PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Profibus",
                                    "PHYS/OPERATION_TIME"};

// Labels of the block table rows whose text names the block's channel.
constexpr const char* kRowLabels[] = {"lblAI1", "lblAI2", "lblAI3", "lblTOT4", "lblAI5", "lblAI6", "lblAI7", "lblTOT8"};
// The rows of the blocks the profile ident number does not offer.
constexpr const char* kDeviceOnlyRows[] = {"lblAI5", "lblAI6", "lblAI7", "lblTOT8"};

// Function blocks 4 and 8 are totalizers and the others analog inputs. For example, isTotalizer(5)
// is false, so block 5 takes GetPathFunctionBlockAI(5). This matches the block table rows lblTOT4
// and lblTOT8.
bool isTotalizer(int16_t block) { return block == 4 || block == 8; }

std::string functionBlockPath(int16_t block) {
    return isTotalizer(block) ? GetPathFunctionBlockTOT(block) : GetPathFunctionBlockAI(block);
}

// The path of a block of a class, with its final "/"; "" for no block.
std::string blockPathOf(ProfibusBlockFlags blockClass, int16_t block) {
    // Example: pbfPhysicalBlock gives "PHYS/", which beforeInit trims to the prefix "PHYS".
    // pbfNoneBlock falls to the default and yields "", which callers treat as "leave the prefix
    // alone".
    switch (blockClass) {
        case pbfPhysicalBlock:
            return "PHYS/";
        case pbfTransducerBlock:
            return GetPathTransducerBlock(block);
        case pbfFunctionAIBlock:
            return GetPathFunctionBlockAI(block);
        case pbfFunctionTOTBlock:
            return GetPathFunctionBlockTOT(block);
        default:
            return {};
    }
}

// The class a tab key's name part stands for (pbfNoneBlock for a frame or a name naming nothing).
ProfibusBlockFlags classOfName(const BlockTabStrip& tabs, const std::string& name) {
    std::string control;
    ProfibusBlockFlags blockClass = pbfNoneBlock;
    // The control name GetTabBlockType fills in is dropped here; only the class is used.
    return tabs.GetTabBlockType(name, control, blockClass) ? blockClass : pbfNoneBlock;
}

ProfibusBlockFlags classOf(const BlockTabStrip& tabs, const std::string& key) {
    std::string name;
    int16_t block = 0;
    // Only the name part decides the class; the block number is split off and ignored.
    SplitTabKey(key, name, block);
    return classOfName(tabs, name);
}

BlockTabVariant variant(ctlDiagnosis* page) {
    BlockTabVariant v;
    v.captionKey = CaptionKey::PageAndTabKey;
    // Only the tabs of function blocks name their channel; other tabs keep their "%d".
    v.channel = [byKind = BlockTabStrip::ChannelByBlockKind()](const BlockTabStrip& tabs, const std::string& name,
                                                               int16_t block) -> std::shared_ptr<clsDataElement> {
        // For example, the transducer tab gets nullptr here. Because keepMarkerWithoutChannel is
        // set, its "%d" marker stays in the caption.
        const ProfibusBlockFlags c = classOfName(tabs, name);
        return c == pbfFunctionAIBlock || c == pbfFunctionTOTBlock ? byKind(tabs, name, block) : nullptr;
    };
    v.keepMarkerWithoutChannel = true;
    v.controls = ControlLookup::ByBlockType;
    // A key drives one of the three frames or the view, for a block.
    v.allowed = {{"frmDiagOverview", 0, 0}, {"frmDiagDetails", 0, 0}, {"frmDiagBlockInfo", 0, 0}, {kView, 1, 8}};
    v.statusBar = "ctlStatus";
    v.ignoreUpdateErrors = true;
    // The class is taken from the currently selected key rather than from the name argument. An
    // empty path (no class) leaves the view's previous prefix in place.
    v.beforeInit = [page](const ui::ControlPtr& control, const std::string&, int16_t block) {
        auto view = std::dynamic_pointer_cast<ctlDiagBlock>(control);
        if (!view) return;
        const std::string path = blockPathOf(classOf(page->tabs(), page->SelectedKey()), block);
        // The trailing "/" is cut off because ctlDiagBlock appends "/CHANNEL" and its tags to the
        // prefix itself.
        if (!path.empty()) view->BlockPrefix(path.substr(0, path.size() - 1));
    };
    v.updateExtras = [page](const ui::ControlPtr& control, const std::string&, int16_t) {
        auto view = std::dynamic_pointer_cast<ctlDiagBlock>(control);
        const ProfibusBlockFlags c = classOf(page->tabs(), page->SelectedKey());
        // Controls other than the view, and tabs without a block class, get no extra update.
        if (!view || c == pbfNoneBlock) return;
        view->UpdateControl(page->tabs().strip().selectedItem()->caption(), c);
    };
    return v;
}

}  // namespace

const PageLayout& ctlDiagnosisLayout() {
    using namespace layout;
    using PXKCTL01::ctBitEnum;
    using PXKCTL01::ctEdit;
    // The three frames and the block view share the area below the tabs.
    constexpr Box kTabArea{240, 1440, 8895, 6240};
    const Props edit{controlType(ctEdit)};
    const Props lockedEdit{controlType(ctEdit), kLocked};
    const Props bitList{controlType(ctBitEnum), kLabelAbove};
    // The block table: no labels; the tag and simulation columns locked.
    const Props cell{controlType(ctEdit), kNoLabel};
    const Props lockedCell{controlType(ctEdit), kNoLabel, kLocked};
    // Built once on the first call. The block table has one row each for the physical block, the
    // transducer and function blocks 1–8. Only the analog input rows have a simulation cell, so
    // blocks 4 and 8 have none. The block view covers the same area as the three frames.
    static const PageLayout layout{
        {9360, 8700},
        {
            frame("frmDiagOverview", "", kTabArea),
            field(53, "frmDiagOverview", {120, 240, 8655, 315}, "PHYS/OPERATION_TIME", edit),
            field(52, "frmDiagOverview", {120, 600, 8655, 1275}, "PHYS/DIAGNOSIS", bitList),
            field(3, "frmDiagOverview", {120, 1920, 8655, 315}, "PHYS/DEVICE_MAN_ID", edit),
            field(2, "frmDiagOverview", {120, 2280, 8655, 315}, "PHYS/TAG_DESC", lockedEdit),
            field(4, "frmDiagOverview", {120, 2640, 8655, 315}, "PHYS/DEVICE_ID", edit),
            field(5, "frmDiagOverview", {120, 3000, 8655, 315}, "PHYS/DEVICE_SER_NUM", edit),
            field(6, "frmDiagOverview", {120, 3360, 8655, 315}, "PHYS/SOFTWARE_REVISION", edit),
            field(7, "frmDiagOverview", {120, 3720, 8655, 315}, "PHYS/HARDWARE_REVISION", edit),
            field(11, "frmDiagOverview", {120, 4080, 8655, 315}, "PHYS/DEVICE_INSTAL_DATE", lockedEdit),
            field(12, "frmDiagOverview", {120, 4440, 8655, 315}, "PHYS/MANU/ACCESS_RIGHTS",
                  {controlType(ctEdit), kLabelAbove}),
            field(14, "frmDiagOverview", {120, 4800, 8655, 315}, "TRANS/1/FlowCori/MANU/_system_state", edit),
            field(0, "frmDiagOverview", {120, 5160, 8655, 315}, "TRANS/1/FlowCori/MANU/_transducer_type", edit),
            frame("frmDiagDetails", "", kTabArea),
            button("cmdQuitErr", "frmDiagDetails", {6960, 5640, 1815, 375}),
            field(15, "frmDiagDetails", {120, 240, 8655, 1275}, "PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Qdv",
                  bitList),
            field(16, "frmDiagDetails", {120, 1560, 8655, 1275},
                  "PHYS/MANU/DIAGNOSIS_EXTENSION/Diagnosis_Extension_Profibus", bitList),
            field(13, "frmDiagDetails", {120, 2880, 8655, 1275}, "TRANS/1/FlowCori/MANU/_converter_status", bitList),
            field(10, "frmDiagDetails", {120, 4200, 8655, 315}, "PHYS/MANU/EEPROM_WRITE_CYCLES", edit),
            frame("frmDiagBlockInfo", "", kTabArea),
            separator("Line1", "frmDiagBlockInfo", {120, 555, 8655, 0}),
            textLabel("lblBlock", "frmDiagBlockInfo", {120, 240, 1695, 255}),
            textLabel("lblTAG", "frmDiagBlockInfo", {1920, 240, 3255, 255}),
            textLabel("lblST_REV", "frmDiagBlockInfo", {5280, 240, 1095, 255}),
            textLabel("lblMode", "frmDiagBlockInfo", {6480, 240, 1215, 255}),
            textLabel("lblSim", "frmDiagBlockInfo", {7800, 240, 975, 255}),
            textLabel("lblPhys", "frmDiagBlockInfo", {120, 720, 1695, 255}),
            textLabel("lblTrans", "frmDiagBlockInfo", {120, 1200, 1695, 255}),
            textLabel("lblAI1", "frmDiagBlockInfo", {120, 1680, 1695, 255}),
            textLabel("lblAI2", "frmDiagBlockInfo", {120, 2160, 1695, 255}),
            textLabel("lblAI3", "frmDiagBlockInfo", {120, 2640, 1695, 255}),
            textLabel("lblTOT4", "frmDiagBlockInfo", {120, 3120, 1695, 255}),
            textLabel("lblAI5", "frmDiagBlockInfo", {120, 3600, 1695, 255}),
            textLabel("lblAI6", "frmDiagBlockInfo", {120, 4080, 1695, 255}),
            textLabel("lblAI7", "frmDiagBlockInfo", {120, 4560, 1695, 255}),
            textLabel("lblTOT8", "frmDiagBlockInfo", {120, 5040, 1695, 255}),
            field(1, "frmDiagBlockInfo", {1920, 720, 3255, 315}, "PHYS/TAG_DESC", lockedCell),
            field(17, "frmDiagBlockInfo", {5280, 720, 1095, 315}, "PHYS/ST_REV", cell),
            field(18, "frmDiagBlockInfo", {6480, 720, 1215, 315}, "PHYS/MODE_BLK/Actual", cell),
            field(19, "frmDiagBlockInfo", {1920, 1200, 3255, 315}, "TRANS/1/FlowCori/TAG_DESC", lockedCell),
            field(20, "frmDiagBlockInfo", {5280, 1200, 1095, 315}, "TRANS/1/FlowCori/ST_REV", cell),
            field(21, "frmDiagBlockInfo", {6480, 1200, 1215, 315}, "TRANS/1/FlowCori/MODE_BLK/Actual", cell),
            field(22, "frmDiagBlockInfo", {1920, 1680, 3255, 315}, "FUNC/1/AI/TAG_DESC", lockedCell),
            field(23, "frmDiagBlockInfo", {5280, 1680, 1095, 315}, "FUNC/1/AI/ST_REV", cell),
            field(24, "frmDiagBlockInfo", {6480, 1680, 1215, 315}, "FUNC/1/AI/MODE_BLK/Actual", cell),
            field(31, "frmDiagBlockInfo", {7800, 1680, 975, 315}, "FUNC/1/AI/SIMULATE/Enabled", lockedCell),
            field(25, "frmDiagBlockInfo", {1920, 2160, 3255, 315}, "FUNC/2/AI/TAG_DESC", lockedCell),
            field(26, "frmDiagBlockInfo", {5280, 2160, 1095, 315}, "FUNC/2/AI/ST_REV", cell),
            field(27, "frmDiagBlockInfo", {6480, 2160, 1215, 315}, "FUNC/2/AI/MODE_BLK/Actual", cell),
            field(32, "frmDiagBlockInfo", {7800, 2160, 975, 315}, "FUNC/2/AI/SIMULATE/Enabled", lockedCell),
            field(28, "frmDiagBlockInfo", {1920, 2640, 3255, 315}, "FUNC/3/AI/TAG_DESC", lockedCell),
            field(29, "frmDiagBlockInfo", {5280, 2640, 1095, 315}, "FUNC/3/AI/ST_REV", cell),
            field(30, "frmDiagBlockInfo", {6480, 2640, 1215, 315}, "FUNC/3/AI/MODE_BLK/Actual", cell),
            field(33, "frmDiagBlockInfo", {7800, 2640, 975, 315}, "FUNC/3/AI/SIMULATE/Enabled", lockedCell),
            field(46, "frmDiagBlockInfo", {1920, 3120, 3255, 315}, "FUNC/4/TOT/TAG_DESC", lockedCell),
            field(47, "frmDiagBlockInfo", {5280, 3120, 1095, 315}, "FUNC/4/TOT/ST_REV", cell),
            field(48, "frmDiagBlockInfo", {6480, 3120, 1215, 315}, "FUNC/4/TOT/MODE_BLK/Actual", cell),
            field(34, "frmDiagBlockInfo", {1920, 3600, 3255, 315}, "FUNC/5/AI/TAG_DESC", lockedCell),
            field(35, "frmDiagBlockInfo", {5280, 3600, 1095, 315}, "FUNC/5/AI/ST_REV", cell),
            field(36, "frmDiagBlockInfo", {6480, 3600, 1215, 315}, "FUNC/5/AI/MODE_BLK/Actual", cell),
            field(43, "frmDiagBlockInfo", {7800, 3600, 975, 315}, "FUNC/5/AI/SIMULATE/Enabled", lockedCell),
            field(37, "frmDiagBlockInfo", {1920, 4080, 3255, 315}, "FUNC/6/AI/TAG_DESC", lockedCell),
            field(38, "frmDiagBlockInfo", {5280, 4080, 1095, 315}, "FUNC/6/AI/ST_REV", cell),
            field(39, "frmDiagBlockInfo", {6480, 4080, 1215, 315}, "FUNC/6/AI/MODE_BLK/Actual", cell),
            field(44, "frmDiagBlockInfo", {7800, 4080, 975, 315}, "FUNC/6/AI/SIMULATE/Enabled", lockedCell),
            field(40, "frmDiagBlockInfo", {1920, 4560, 3255, 315}, "FUNC/7/AI/TAG_DESC", lockedCell),
            field(41, "frmDiagBlockInfo", {5280, 4560, 1095, 315}, "FUNC/7/AI/ST_REV", cell),
            field(42, "frmDiagBlockInfo", {6480, 4560, 1215, 315}, "FUNC/7/AI/MODE_BLK/Actual", cell),
            field(45, "frmDiagBlockInfo", {7800, 4560, 975, 315}, "FUNC/7/AI/SIMULATE/Enabled", lockedCell),
            field(49, "frmDiagBlockInfo", {1920, 5040, 3255, 315}, "FUNC/8/TOT/TAG_DESC", lockedCell),
            field(50, "frmDiagBlockInfo", {5280, 5040, 1095, 315}, "FUNC/8/TOT/ST_REV", cell),
            field(51, "frmDiagBlockInfo", {6480, 5040, 1215, 315}, "FUNC/8/TOT/MODE_BLK/Actual", cell),
            // Nothing stored: the view starts on the physical block.
            ownControl("ctlDiagBlock", "ctlDiagBlock", kTabArea),
            button("HelpButton", "", {7440, 7890, 1815, 375}),
            helpPane({120, 7890, 375, 375}),
            ownControl("ctlStatus", "ctlStatus", {0, 8325, 9360, 375}, {{"cyclicrefresh", true}}),
            ownControl("ctlHeadline", "ctlHeadline", {0, 0, 9360, 975}, {{"title", ""}}),
            // Replaced by the run-time tab list when the page starts.
            tabStrip({120, 1080, 9135, 6720}, "frmDiagOverview|frmDiagDetails|frmDiagBlockInfo|frmDiagBlock"),
            paramSite(),
        }};
    return layout;
}

ctlDiagnosis::ctlDiagnosis()
    : BlockStripPage("ctlDiagnosis", ctlDiagnosisLayout(), kTraits, variant(this), kDispTabStripUpdate) {
    // The click is connected once, here; whether a click may act is checked in cmdQuitErr_Click.
    get<ui::CommandButton>("cmdQuitErr")->Click.connect([this] { cmdQuitErr_Click(); });
}

void ctlDiagnosis::InitControls() {
    BlockStripPage::InitControls();
    // Applies the current lock state right after the base set up the controls, so the acknowledge
    // button is gated from the first display.
    LockStateChangedCtl(!IsLocked());
}

void ctlDiagnosis::InitLanguageDependedControls(int32_t languageId) {
    BlockStripPage::InitLanguageDependedControls(languageId);
    // The base language step runs first; the block-row captions are then completed with each
    // block's channel text.
    BlockInfo_SetLanguage();
}

void ctlDiagnosis::BlockInfo_SetLanguage() {
    auto context = GetDTMContext();
    if (!context) return;
    // Row n goes with label kRowLabels[n - 1] and with block n's CHANNEL item, so the label table
    // must stay in block order 1–8.
    for (int16_t n = 1; n <= 8; ++n) {
        auto label = find(kRowLabels[n - 1], std::nullopt);
        auto channel =
            std::dynamic_pointer_cast<clsDataElement>(context->Parameters()->Find(functionBlockPath(n) + "CHANNEL"));
        // A missing label or channel item skips only that row.
        if (!label || !channel) continue;
        std::string text;
        try {
            // The channel's current value is used as an index into the item's list of texts.
            text = channel->GetStrValueFromIdxList(channel->TransientValue().toLong());
        } catch (const com::Error&) {
            text.clear();  // a channel that is no number has no list text
        }
        std::string caption = label->caption();
        // Each "%d" is replaced by a space and the text, and the search goes on after the inserted
        // part. Example: "AI %d" with text "Flow" becomes "AI  Flow", and the next search starts
        // at 3 + 4 + 1 = 8, the end. A caption with no "%d" is left unchanged.
        for (size_t p = caption.find("%d"); p != std::string::npos; p = caption.find("%d", p + text.size() + 1))
            caption.replace(p, 2, " " + text);
        label->setCaption(caption);
    }
}

void ctlDiagnosis::ParameterSetChangedCtl() {
    BlockStripPage::ParameterSetChangedCtl();
    // After the base step, the parameter fields of the block table are set back to plain edits.
    SetFrameParamControlsMode("frmDiagBlockInfo");
}

// Only a field's direct container is compared, so a field nested one frame deeper is not changed.
void ctlDiagnosis::SetFrameParamControlsMode(const std::string& frame) {
    for (const auto& c : controls()) {
        auto field = std::dynamic_pointer_cast<PXKCTL01::ctlParameter>(c);
        if (field && field->container() && field->container()->name() == frame) field->setControlType(PXKCTL01::ctEdit);
    }
}

void ctlDiagnosis::ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) {
    BlockStripPage::ParameterChangedCtl(element);
    if (!element) return;
    if (element->Name() == "PHYS/IDENT_NUMBER_SELECTOR") {
        bool visible = true;
        try {
            // Example: 0 hides the rows of blocks 5–8, 1 shows them, and a value that is not a
            // number shows them as well.
            visible = element->TransientValue().toInteger() != 0;
        } catch (const com::Error&) {
            visible = true;  // anything but a plain 0 is the device's own ident number
        }
        for (const char* name : kDeviceOnlyRows)
            if (auto label = find(name, std::nullopt)) label->setVisible(visible);
        return;
    }
    // The selected block tab was re-captioned with its channel: the view's frame follows.
    if (!element->Name().ends_with("/CHANNEL")) return;
    const ui::TabPtr selected = tabs().strip().selectedItem();
    // With no selected tab, the class is pbfNoneBlock and the method stops at the next check.
    const ProfibusBlockFlags c = selected ? classOf(tabs(), selected->key()) : pbfNoneBlock;
    if (c != pbfFunctionAIBlock && c != pbfFunctionTOTBlock) return;
    std::string name;
    int16_t block = 0;
    SplitTabKey(selected->key(), name, block);
    // Only the CHANNEL of the block shown in the view counts. Passing pbfNoneBlock makes
    // UpdateControl re-set the frame caption and leave the channel's validity unchanged.
    if (element->Name() == blockPathOf(c, block) + "CHANNEL")
        if (auto view = get<ctlDiagBlock>(kView)) view->UpdateControl(selected->caption(), pbfNoneBlock);
}

void ctlDiagnosis::LockStateChangedCtl(bool enabled) {
    BlockStripPage::LockStateChangedCtl(enabled);
    // Runs after the base step, so the level gate is the last thing applied to cmdQuitErr's state.
    GateButtons({"cmdQuitErr"}, kAcknowledgeLevel);
}

// blockClass starts as pbfNoneBlock, and if it is still none after the lookup, the key's control
// name picks the frame's reads. Any other key, the block table among them, falls to the last
// branch.
void ctlDiagnosis::AddCycleRequests(const ctlStatus::GroupPtr& group) {
    std::string name, control;
    int16_t block = 0;
    SplitTabKey(SelectedKey(), name, block);
    ProfibusBlockFlags blockClass = pbfNoneBlock;
    tabs().GetTabBlockType(name, control, blockClass);
    const std::string transducer = GetPathTransducerBlock(1);
    std::vector<std::string> paths;
    if (blockClass != pbfNoneBlock) {
        const std::string path = blockPathOf(blockClass, block);
        // A block tab reads only the four items its view shows, under the block's path.
        paths = {path + "BLK_OBJ/", path + "ST_REV", path + "MODE_BLK/", path + "CHANNEL"};
    } else if (control == "frmDiagOverview") {
        paths = {"PHYS/TAG_DESC",
                 "PHYS/DEVICE_MAN_ID",
                 "PHYS/DEVICE_ID",
                 "PHYS/DEVICE_SER_NUM",
                 "PHYS/SOFTWARE_REVISION",
                 "PHYS/HARDWARE_REVISION",
                 "PHYS/DEVICE_INSTAL_DATE",
                 "PHYS/MANU/OPERATION_HOUR/",
                 "PHYS/MANU/ACCESS_RIGHTS",
                 "PHYS/DIAGNOSIS",
                 transducer + "MANU/_transducer_type",
                 transducer + "MANU/_system_state"};
    } else if (control == "frmDiagDetails") {
        paths = {"PHYS/MANU/EEPROM_WRITE_CYCLES", "PHYS/DIAGNOSIS_EXTENSION", transducer + "MANU/_converter_status"};
    } else {
        // blocks holds PHYS at 0, the transducer at 1 and function blocks 1–8 at 2–9, so the block
        // number is i - 1. With SIMULATE for blocks 1, 2, 3, 5, 6 and 7, the table adds 10 × 3 + 6
        // = 36 reads.
        std::vector<std::string> blocks{"PHYS/", transducer};
        for (int16_t n = 1; n <= 8; ++n) blocks.push_back(functionBlockPath(n));
        for (size_t i = 0; i < blocks.size(); ++i) {
            for (const char* member : {"TAG_DESC", "ST_REV", "MODE_BLK/"}) paths.push_back(blocks[i] + member);
            // The analog inputs also show whether they simulate.
            if (i >= 2 && !isTotalizer(static_cast<int16_t>(i - 1))) paths.push_back(blocks[i] + "SIMULATE/");
        }
    }
    for (const auto& path : paths) AddRead(group, path);
    // Marked dynamic on every cycle request; RemoveRequests clears the mark, so the two must stay
    // paired.
    MarkDerivedDynamic(*this, kDerived, true);
}

void ctlDiagnosis::RemoveRequests(const ctlStatus::GroupPtr&) { MarkDerivedDynamic(*this, kDerived, false); }

void ctlDiagnosis::cmdQuitErr_Click() {
    auto context = GetDTMContext();
    // A click that arrives while the button is not allowed is refused; nothing is sent.
    if (!context || !CommandAllowed(kAcknowledgeLevel)) return;
    // The command is sent through the page's writer. Its completion comes back through
    // OnProcessFinished.
    Write().ConverterCommand(devcmd::kErrorAcknowledge, "cmdQuitErr_Click", "");
}

void ctlDiagnosis::OnProcessFinished(const std::string& processId, int32_t result) {
    // Every finished process id and result goes to the writer, with no filtering here.
    Write().Finished(processId, result);
}

}  // namespace QDV730DTM
