/*
 * These tests drive ctlDTMArchive the way the archive page does, mostly late bound through com
 * dispatch ids. A virtual clock fixes every time stamp. The fixture builds three fake data
 * elements, binds each to a clsArchiveCurve, and adds the curves to a shared collection keyed by
 * element name. It also sets the archive mask so curves 0 and 1 are on and curve 2 is off. A test
 * must Attach the collection and archive, then call InitControls, before ParameterChanged records
 * samples; after ExitControls it records nothing again.
 */
#include <gtest/gtest.h>

#include "platform/archive/clsArchive.h"
#include "platform/archive/clsArchiveCurve.h"
#include "platform/archive/ctlDTMArchive.h"
#include "platform/com/Dispatch.h"
#include "platform/os/Clock.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/ui/ControlFactory.h"
#include "tests/support/FakeDataElement.h"

namespace {

using namespace NKTDTMArchive;
using com::Variant;

using Element = testsupport::FakeDataElement;

class ArchiveControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed virtual time makes the ISO stamps in Dump predictable; TearDown sets the clock
        // back to null.
        clock = os::installVirtualClock({2024, 1, 1, 12, 0, 0, 0});
        // The cast yields null if the factory's object is not a ctlDTMArchive, so the assert stops
        // the test before any dereference.
        control = std::dynamic_pointer_cast<ctlDTMArchive>(ui::ControlFactory::create("NKTDTMArchive.ctlDTMArchive"));
        ASSERT_NE(control, nullptr);
        for (int i = 0; i < 3; ++i) {
            // Element i is named "Vi" and starts at value i, so V0 holds 0.0 when the first sample
            // is taken.
            elements.push_back(std::make_shared<Element>("V" + std::to_string(i), Variant(1.0 * i)));
            auto c = std::make_shared<clsArchiveCurve>();
            c->DataElement(elements.back());
            c->CurveId(i);
            // Curve id and index both equal i, so Samples(i) and actualRange(i) address the same
            // curve.
            c->CurveIndex(static_cast<int16_t>(i));
            c->Enabled(true);
            c->Caption("Value " + std::to_string(i));
            c->UnitText("kg");
            curves->Add(Variant(com::ObjectPtr(c)), Variant(elements.back()->name));
        }
        archive->CurveMask(0b011);  // curves 0 and 1
    }
    void TearDown() override { os::setClock(nullptr); }
    // As the archive page calls the control: late bound, by dispatch id.
    Variant call(int32_t dispid, std::vector<Variant> args = {}) { return com::invoke(control, dispid, args); }

    std::shared_ptr<os::VirtualClock> clock;
    std::shared_ptr<ctlDTMArchive> control;
    std::vector<std::shared_ptr<Element>> elements;
    std::shared_ptr<com::Collection> curves = std::make_shared<com::Collection>();
    std::shared_ptr<clsArchive> archive = std::make_shared<clsArchive>();
};

TEST_F(ArchiveControlTest, RecordsEnabledCurvesWhileRunning) {
    // Before any design is loaded, the control reports eight curves.
    EXPECT_EQ(com::getProperty(control, ctlDTMArchive::kDispCurveCount).toInteger(), 8);
    com::putProperty(control, ctlDTMArchive::kDispToolbarVisible, Variant(false));
    com::putProperty(control, ctlDTMArchive::kDispGridVisible, Variant(false));
    // The arguments follow Attach(nullptr, curves, archive), the order the second test calls
    // directly.
    call(ctlDTMArchive::kDispAttach, {Variant::nothing(), Variant(curves), Variant(com::ObjectPtr(archive))});
    EXPECT_EQ(com::getProperty(control, ctlDTMArchive::kDispCurves).asObject(), curves);

    call(ctlDTMArchive::kDispParameterChanged, {Variant(elements[0])});
    EXPECT_TRUE(archive->Samples(0).empty()) << "not before InitControls";

    call(ctlDTMArchive::kDispInitControls);
    // The first recorded sample carries this time and V0's starting value, 0.0.
    const double t0 = os::clock().now();
    call(ctlDTMArchive::kDispParameterChanged, {Variant(elements[0])});
    // Time is kept in days, so advancing 1000 puts the next sample 1 s, or 1/86400 day, after t0.
    clock->advance(1000);
    elements[0]->value = Variant(2.5f);
    call(ctlDTMArchive::kDispParameterChanged, {Variant(elements[0])});
    call(ctlDTMArchive::kDispParameterChanged, {Variant(elements[2])});  // its mask bit is off
    elements[1]->value = Variant("n/a");
    call(ctlDTMArchive::kDispParameterChanged, {Variant(elements[1])});  // not a number
    // This new element has the same name as elements[0] but is a different object, so the curve
    // ignores it.
    call(ctlDTMArchive::kDispParameterChanged, {Variant(std::make_shared<Element>("V0", Variant(9.0)))});

    // Only the two V0 changes after InitControls are counted; curve 2's mask bit is off, and curve
    // 1's text value is dropped.
    ASSERT_EQ(archive->Samples(0).size(), 2u) << "only the curve's own element object counts";
    EXPECT_EQ(archive->Samples(0)[0], (Sample{t0, 0.0}));
    EXPECT_NEAR(archive->Samples(0)[1].time - t0, 1.0 / 86400, 1e-9);
    EXPECT_EQ(archive->Samples(0)[1].value, 2.5);
    // Curve 1 is enabled in the mask, but its only change was not numeric, so it stays empty.
    EXPECT_TRUE(archive->Samples(1).empty());
    EXPECT_TRUE(archive->Samples(2).empty());

    const std::string dump = control->Dump();
    // Stamped in ISO 8601, as a person reads a time axis.
    EXPECT_NE(dump.find("curve 0 \"Value 0\" [kg] on: 2024-01-01T12:00:00=0 2024-01-01T12:00:01=2.5\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("curve 2 \"Value 2\" [kg] off:\n"), std::string::npos) << dump;
    // The state line counts all three curves, two stored samples and the running mode.
    EXPECT_EQ(control->state(), "curves=3 samples=2 recording");

    call(ctlDTMArchive::kDispExitControls);
    call(ctlDTMArchive::kDispParameterChanged, {Variant(elements[0])});
    EXPECT_EQ(archive->Samples(0).size(), 2u) << "not after ExitControls";
}

// A design loaded from a property bag sets the curve count and minimum height. With
// updateactranges on, the control tracks each curve's lowest and highest value: feeding 4, -1, 3
// leaves low -1 and high 4.
TEST_F(ArchiveControlTest, KeepsTheActualRangeAndTakesItsDesign) {
    com::PropertyBag design;
    design.WriteProperty("curvecount", int16_t{3});
    design.WriteProperty("updateactranges", true);
    design.WriteProperty("minheight", 6675.0f);
    control->loadDesign(design);
    EXPECT_EQ(control->CurveCount(), 3);
    EXPECT_EQ(control->MinHeight(), 6675.0f);
    control->Attach(nullptr, curves, archive);
    control->InitControls();
    for (double v : {4.0, -1.0, 3.0}) {
        elements[1]->value = Variant(v);
        control->ParameterChanged(elements[1]);
    }
    ASSERT_NE(control->actualRange(1), nullptr);
    EXPECT_EQ(control->actualRange(1)->low, -1.0);
    EXPECT_EQ(control->actualRange(1)->high, 4.0);
    // Curve 0 had no change after InitControls, so it has no range yet.
    EXPECT_EQ(control->actualRange(0), nullptr);
    // Attaching without a curve collection is refused, as is a negative curve count.
    EXPECT_THROW(control->Attach(nullptr, nullptr, archive), com::Error);
    EXPECT_THROW(control->CurveCount(-1), com::Error);
}

}  // namespace
