/*
 * Hosts the profile view: a tab strip driven by a BlockTabStrip helper, and a scroll pane holding
 * the page of the selected block. A click on a tab hides and releases the shown page, then maps
 * the tab key's page name through kBlockKinds. It then keeps or replaces the hosted control, sets
 * its BlockIndex, initializes it with an invoke id built from the key, and shows it. Parameter and
 * language events go through the base class first and then to the helper. GetParameters adds the
 * fields of one page per kind to the view's own list.
 */
#include "pages/config/ctlProfilViewDyn.h"

#include "dtm/ClassTable.h"
#include "dtm/DTMMain.h"
#include "pages/common/LayoutRows.h"
#include "pages/common/Navigation.h"
#include "pages/common/ctlScrollPane.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/fdt/IDtmActiveXControl.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/StandardControls.h"
#include "platform/ui/TabStrip.h"

namespace QDV730DTM {

namespace {

// Which block number a kind's page is given.
enum class BlockNumber { None, One, FromKey };

// The block pages the view may create: only these, under the library's own ProgID prefix.
struct BlockPageKind {
    const char* page;    // the name part of a tab key, and the page's class
    const char* hosted;  // its control name in the pane
    BlockNumber number;
};
// Four kinds. A tab key naming any other page finds no kind, so the hosted control is neither
// replaced nor given a block index.
constexpr BlockPageKind kBlockKinds[] = {
    {"ctlProfilPhysicalBlock", "PB", BlockNumber::None},
    {"ctlProfilTBFlowCoriolis", "TB", BlockNumber::One},
    {"ctlProfilFunctionBlockAI", "FB_AI", BlockNumber::FromKey},
    {"ctlProfilFunctionBlockTOT", "FB_TOT", BlockNumber::FromKey},
};

// Linear search by exact page name; returns nullptr when no kind matches.
const BlockPageKind* findKind(const std::string& name) {
    for (const auto& kind : kBlockKinds)
        if (name == kind.page) return &kind;
    return nullptr;
}

// For "ctlProfilTBFlowCoriolis" this yields kProjectName, a dot, then that name.
std::string blockProgId(const char* page) { return std::string(kProjectName) + "." + page; }

// Captions are built from the page and tab key, channels are tied to the AI and TOT page classes,
// and caption building is traced. In the allowed list the two function block pages carry 1 where
// the physical and transducer pages carry 0.
BlockTabVariant tabVariant() {
    BlockTabVariant v;
    v.captionKey = CaptionKey::PageAndTabKey;
    v.channel = BlockTabStrip::ChannelByPageClass("ctlProfilFunctionBlockAI", "ctlProfilFunctionBlockTOT");
    v.allowed = {{"ctlProfilPhysicalBlock", 0, 8},
                 {"ctlProfilTBFlowCoriolis", 0, 8},
                 {"ctlProfilFunctionBlockAI", 1, 8},
                 {"ctlProfilFunctionBlockTOT", 1, 8}};
    v.traceBuildCaption = true;
    return v;
}

}  // namespace

const PageLayout& ctlProfilViewDyn::Layout() {
    using namespace layout;
    // The block pages are created in the scroll pane at run time and the tabs built from the
    // dictionary, so neither is stored.
    static const PageLayout layout{{8535, 8445},
                                   {
                                       nestedPage("ctlScrollPane", {240, 1560, 8055, 5895}, {.tab = 5}),
                                       control("QDV730DTM.ctlStatus", "ctlStatus1", "", {0, 8070, 8535, 375},
                                               {.tab = 4, .props = {{"CyclicRefresh", false}, {"align", 2}}}),
                                       headline("ctlHeadline", {0, 0, 8535, 975}, {.tab = 3}),
                                       button("HelpButton", "", {6600, 7680, 1815, 375}, {.tab = 2}),
                                       helpPane({720, 7080, 855, 1095}),
                                       tabStrip({120, 1080, 8295, 6495}, nullptr, {.tab = 1}),
                                       paramSite(),
                                   }};
    return layout;
}

ctlProfilViewDyn::ctlProfilViewDyn()
    : NavigationPage("ctlProfilViewDyn", Layout(), kHostPage, NavForm::TopLevel),
      tabs_(std::make_unique<BlockTabStrip>(*this, tabVariant())) {
    // Connected in the body, after the initializer list has created tabs_, so a click never finds
    // the helper missing.
    get<ui::TabStrip>("TabStrip")->Click.connect([this] { TabStrip_Click(); });
}

ctlScrollPane& ctlProfilViewDyn::pane() const { return *get<ctlScrollPane>("ctlScrollPane"); }

void ctlProfilViewDyn::InitControl(const com::Variant& data) {
    // Puts the physical, transducer and analog input pages into the pane under the names Physical,
    // Transducer and Function before the base class initializes the view.
    pane().AddControl(blockProgId("ctlProfilPhysicalBlock"), "Physical");
    pane().AddControl(blockProgId("ctlProfilTBFlowCoriolis"), "Transducer");
    pane().AddControl(blockProgId("ctlProfilFunctionBlockAI"), "Function");
    NavigationPage::InitControl(data);
}

std::shared_ptr<com::Collection> ctlProfilViewDyn::GetParameters(const std::string& ctlName) {
    auto result = NavigationPage::GetParameters(ctlName);
    // The pages are created once, on the first call, and kept in listedPages_ for later calls. A
    // page without IPrivateNavigation, or one returning no collection, adds nothing.
    if (listedPages_.empty())
        for (const auto& kind : kBlockKinds) listedPages_.push_back(ui::ControlFactory::create(blockProgId(kind.page)));
    for (const auto& page : listedPages_)
        if (auto nav = com::query<IPrivateNavigation>(page))
            if (auto fields = nav->GetParameters(page->name()))
                for (const com::Variant& field : *fields) result->Add(field);
    return result;
}

void ctlProfilViewDyn::InitControls() {
    NavigationPage::InitControls();
    // Shows the page of the tab selected at start without waiting for a click.
    TabStrip_Click();
}

void ctlProfilViewDyn::InitLanguageDependedControls(int32_t languageId) {
    NavigationPage::InitLanguageDependedControls(languageId);
    tabs_->TabStrip_Captions();
}

bool ctlProfilViewDyn::ExitControls() {
    // The block page is released but stays in the pane; started again, the view starts it again.
    if (auto page = com::query<FDT::IDtmActiveXControl>(hosted_)) page->PrepareToRelease();
    // Reset so that the first click after a restart is not skipped as the tab already shown.
    shownTab_ = 0;
    return NavigationPage::ExitControls();
}

void ctlProfilViewDyn::ParameterChangedCtl(const std::shared_ptr<clsDataElement>& element) {
    NavigationPage::ParameterChangedCtl(element);
    tabs_->ParameterChanged(element);
}

void ctlProfilViewDyn::ParameterSetChangedCtl() {
    NavigationPage::ParameterSetChangedCtl();
    tabs_->ParameterSetChanged();
}

void ctlProfilViewDyn::TabStrip_Click() {
    Trace("TabStrip_Click", "");
    const ui::TabPtr selected = tabs_->strip().selectedItem();
    if (!selected || selected->index() == shownTab_) return;
    if (hosted_) {
        hosted_->setVisible(false);
        // The refresh redraws the pane with the page hidden before the page is asked to let go.
        refresh();
        // A page that will not let go stays hidden; a later click tries again.
        if (auto page = com::query<FDT::IDtmActiveXControl>(hosted_); page && !page->PrepareToRelease()) return;
    }
    std::string name;
    int16_t block = 0;
    SplitTabKey(selected->key(), name, block);
    if (const BlockPageKind* kind = findKind(name)) {
        // A page of another kind is removed from the pane and a new one created. A page of the
        // same kind keeps its control and only gets a new BlockIndex.
        if (hosted_ && hosted_->name() != kind->hosted) {
            pane().RemoveControl(hosted_->name());
            hosted_.reset();
        }
        if (!hosted_) hosted_ = pane().AddControl(blockProgId(kind->page), kind->hosted);
        // One always sets 1, FromKey sets the block from the key, and None (the physical block)
        // leaves BlockIndex untouched.
        if (kind->number != BlockNumber::None)
            com::putProperty(hosted_, "BlockIndex",
                             com::Variant(kind->number == BlockNumber::One ? int16_t(1) : block));
    }
    if (hosted_) {
        // The id joins m_InvokeId, a dot, the page name, the key's block and "$". For example,
        // block 3 of ctlProfilFunctionBlockAI gives m_InvokeId followed by
        // ".ctlProfilFunctionBlockAI3$".
        if (auto page = com::query<FDT::IDtmActiveXControl>(hosted_))
            page->Init(m_InvokeId + "." + name + std::to_string(block) + "$", functionCall(), m_DTM);
        hosted_->setVisible(true);
    }
    // Updated only once a page is shown. The early returns above leave it unchanged, so a click on
    // the same tab is tried again.
    shownTab_ = selected->index();
}

void ctlProfilViewDyn::onResize() {
    auto strip = find("TabStrip", std::nullopt);
    auto scroll = find("ctlScrollPane", std::nullopt);
    auto headline = find("ctlHeadline", std::nullopt);
    auto help = find("HelpButton", std::nullopt);
    // The first call only registers strip, pane and headline with the resizer and moves nothing.
    // Later calls resize the strip and pane in both directions and the headline in width only.
    if (!resize_) {
        resize_.emplace();
        resize_->Add(*this, *strip);
        resize_->Add(*this, *scroll);
        resize_->Add(*this, *headline);
        return;
    }
    resize_->Resize(*this, *strip, crmBoth);
    resize_->Resize(*this, *scroll, crmBoth);
    resize_->Resize(*this, *headline, crmWidth);
    // The help button then sits 40 below the strip, with its right edge on the strip's right edge.
    help->setTop(strip->top() + strip->height() + 40);
    help->setLeft(strip->left() + strip->width() - help->width());
}

}  // namespace QDV730DTM
