/*
 * Tests that saving a runtime instance into a property bag and loading it back restores every
 * parameter and registered component, and that a load runs as one bulk change on the parameter
 * set. The Instance fixture builds one element per name/value pair, adds each to params() and
 * registers an Archive component. Tests write through ctx->WriteToPropBag and read through
 * ctx->ReadFromPropBag. The last test forces an element to throw during a load and checks that the
 * bulk change still ends.
 */
#include <gtest/gtest.h>

#include "platform/com/PropertyBag.h"
#include "platform/runtime/IPersistComponent.h"
#include "tests/support/StandIns.h"

using namespace standins;

namespace {

// A registered component, like the archive, with data of its own in the bag.
class Archive : public IPersistComponent {
  public:
    bool InitNew(const com::ObjectPtr&) override { return true; }
    bool ReadFromPropBag(com::PropertyBag& bag) override {
        // The archive reads only its own key, so the round trip also checks that a registered
        // component gets its share of the same bag as the elements.
        curves = bag.ReadProperty("Archive.Curves");
        return true;
    }
    bool WriteToPropBag(com::PropertyBag& bag) override {
        bag.WriteProperty("Archive.Curves", curves);
        return true;
    }
    com::Variant curves;
};

struct Instance : Fixture {
    std::shared_ptr<Archive> archive = std::make_shared<Archive>();
    std::vector<std::shared_ptr<Element>> elements;

    explicit Instance(const std::vector<std::pair<std::string, com::Variant>>& values) {
        for (const auto& [name, value] : values) {
            elements.push_back(element(name, value));
            params().Add(elements.back());
        }
        ctx->RegisterComponent(archive, "Archive");
    }
};

// One value of each variant kind: text, single, double, 16-bit integer, 32-bit long, byte,
// boolean, byte array and date. A round trip that changed a kind fails same() for that entry.
const std::vector<std::pair<std::string, com::Variant>> kStored = {
    {"PHYS/TAG_DESC", com::Variant("tank 7")},
    {"A/Single", com::Variant(12.5f)},
    {"A/Double", com::Variant(0.1)},
    {"A/Integer", com::Variant(int16_t{-3})},
    {"A/Long", com::Variant(int32_t{70000})},
    {"A/Byte", com::Variant(uint8_t{200})},
    {"A/Boolean", com::Variant(true)},
    {"A/Octets", com::Variant(std::vector<uint8_t>{0x00, 0xFF, 0x10})},
    {"A/Date", com::Variant(com::Date{45000.25})},
};

TEST(Persistence, RoundTripKeepsEveryValueAndItsKind) {
    Instance saved(kStored);
    saved.archive->curves = com::Variant("curve data");
    com::PropertyBag bag;
    saved.ctx->WriteToPropBag(bag);

    // A new instance built with other initial values, loaded from the project file's text.
    std::vector<std::pair<std::string, com::Variant>> initial;
    // Every element starts as int16 0, so a load that kept either the initial value or the initial
    // kind fails the check.
    for (const auto& [name, value] : kStored) initial.push_back({name, com::Variant(int16_t{0})});
    Instance loaded(initial);
    // Going through save() and fromSaved() makes each kind survive text, e.g. 12.5f must come back
    // as a single and not as a double.
    com::PropertyBag reread = com::PropertyBag::fromSaved(bag.save());
    loaded.ctx->ReadFromPropBag(reread);

    for (size_t i = 0; i < kStored.size(); ++i)
        EXPECT_TRUE(loaded.elements[i]->TransientValue().same(kStored[i].second)) << kStored[i].first;
    EXPECT_TRUE(loaded.archive->curves.same(com::Variant("curve data")));
}

TEST(Persistence, LoadIsOneBulkChange) {
    Instance inst(kStored);
    // Points the model's log at the fixture's log, so the order of model and page notifications
    // can be compared.
    inst.model->log = &inst.log;
    inst.page("F");
    com::PropertyBag bag;
    inst.ctx->WriteToPropBag(bag);
    // Loading the bag just written must give one set change (true) and the log "model set" then "F
    // set changed", one notification for the whole load, and then leave params() no longer
    // updating.
    inst.ctx->ReadFromPropBag(bag);
    EXPECT_EQ(inst.model->setChanges, std::vector<bool>{true});
    EXPECT_EQ(inst.log, (std::vector<std::string>{"model set", "F set changed"}));
    EXPECT_FALSE(inst.params().IsUpdating());
}

TEST(Persistence, FailedLoadPassesTheErrorAndEndsTheBulkChange) {
    Instance inst(kStored);
    // Element 2 is "A/Double"; its load throws a TypeMismatch com::Error before it looks at the
    // bag, so an empty bag is enough here.
    inst.elements[2]->failOnLoad = true;
    com::PropertyBag bag;
    EXPECT_THROW(inst.ctx->ReadFromPropBag(bag), com::Error);
    EXPECT_FALSE(inst.params().IsUpdating());
    EXPECT_TRUE(inst.model->setChanges.empty());
}

}  // namespace
