/*
 * Checks the parameter collection held by the fixture: where Add places elements given a before or
 * after anchor, how lookup, child queries, Clear and refusals behave, and how a change
 * announcement flows through the pages and the data model. Rules registered on the fixture's model
 * call back into the collection, so several tests trace the nesting depth the model records and a
 * guard that stops a rule running again for an element whose change is still in progress. Bulk
 * updates, lock notices from the frame and errors raised by rules or pages are checked for what
 * reaches the pages, the model and the caller.
 */
#include <gtest/gtest.h>

#include "platform/com/Error.h"
#include "tests/support/StandIns.h"

using namespace standins;

namespace {

// One Add call: the new element's name and, optionally, the name it goes before or after; a null
// pointer passes an empty variant.
struct Placement {
    const char* name;
    const char* before;
    const char* after;
};

// The label also names the generated test; order is the expected enumeration after all adds have
// run in sequence.
struct PlacementCase {
    const char* what;
    std::vector<Placement> adds;
    std::vector<std::string> order;
};

class ParametersPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(ParametersPlacement, EnumeratesInPlacedOrder) {
    Fixture f;
    for (const auto& a : GetParam().adds)
        f.params().Add(element(a.name), a.before ? com::Variant(a.before) : com::Variant(),
                       a.after ? com::Variant(a.after) : com::Variant());
    EXPECT_EQ(f.names(), GetParam().order);
    // Every placed name must also be found by Item, so lookup agrees with the enumeration.
    for (const auto& n : GetParam().order) EXPECT_EQ(f.params().Item(n)->Name(), n);
}

// An element added after an anchor goes directly behind it, ahead of anything placed there
// earlier: A, B, then X after A gives A X B, and Y after A then gives A Y X B.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParametersPlacement,
    testing::Values(
        PlacementCase{
            "appended", {{"A", nullptr, nullptr}, {"B", nullptr, nullptr}, {"C", nullptr, nullptr}}, {"A", "B", "C"}},
        PlacementCase{"before the first",
                      {{"A", nullptr, nullptr}, {"B", nullptr, nullptr}, {"X", "A", nullptr}},
                      {"X", "A", "B"}},
        PlacementCase{
            "after the last", {{"A", nullptr, nullptr}, {"B", nullptr, nullptr}, {"X", nullptr, "B"}}, {"A", "B", "X"}},
        PlacementCase{"after a middle one, twice",
                      {{"A", nullptr, nullptr}, {"B", nullptr, nullptr}, {"X", nullptr, "A"}, {"Y", nullptr, "A"}},
                      {"A", "Y", "X", "B"}},
        PlacementCase{"before a placed one",
                      {{"A", nullptr, nullptr}, {"X", nullptr, "A"}, {"B", nullptr, nullptr}, {"Y", "X", nullptr}},
                      {"A", "Y", "X", "B"}}),
    [](const auto& testInfo) {
        // Test names may hold only letters, digits and underscores, so "before the first" becomes
        // before_the_first.
        std::string n = testInfo.param.what;
        for (auto& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(Parameters, ManyElementsKeepTheirPlacementAndLookup) {
    // A block builder inserts each member right after the previous one, behind a later block.
    Fixture f;
    f.params().Add(element("HEAD"));
    f.params().Add(element("TAIL"));
    std::string previous = "HEAD";
    // Each E is placed after the one added just before it, so the chain grows between HEAD and
    // TAIL: HEAD, E0 to E1199, TAIL, which puts E599 at index 600 and makes 1202 names.
    for (int i = 0; i < 1200; ++i) {
        const std::string name = "E" + std::to_string(i);
        f.params().Add(element(name), {}, com::Variant(previous));
        previous = name;
    }
    const auto names = f.names();
    ASSERT_EQ(names.size(), 1202u);
    EXPECT_EQ(names.front(), "HEAD");
    EXPECT_EQ(names[600], "E599");
    EXPECT_EQ(names.back(), "TAIL");
    EXPECT_EQ(f.params().Item("E1199")->Name(), "E1199");
}

TEST(Parameters, RefusesWhatWouldBreakTheCollection) {
    Fixture f;
    f.params().Add(element("A"));
    // Giving both anchors is refused even when they name the same element, and so is an anchor
    // that is the new element itself.
    const struct {
        std::function<void()> call;
        int32_t number;
    } cases[] = {
        {[&] { f.params().Add(element("A")); }, com::err::KeyAlreadyAssociated},
        {[&] { f.params().Add(element("B"), com::Variant("missing")); }, com::err::InvalidProcedureCall},
        {[&] { f.params().Add(element("B"), {}, com::Variant("missing")); }, com::err::InvalidProcedureCall},
        {[&] { f.params().Add(element("B"), com::Variant("B")); }, com::err::InvalidProcedureCall},  // itself
        {[&] { f.params().Add(element("B"), com::Variant("A"), com::Variant("A")); }, com::err::InvalidProcedureCall},
        {[&] { f.params().Item("a"); }, com::err::InvalidProcedureCall},
        {[&] { f.params().Add(nullptr); }, com::err::ObjectVariableNotSet},
    };
    // Each call must throw with its number; a call that returns is reported and the loop goes on.
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for case with number " << c.number;
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }
    // None of the refused adds left anything behind, and lookup is case-sensitive: Item("a")
    // throws while Find("a") returns null.
    EXPECT_EQ(f.names(), std::vector<std::string>{"A"});
    EXPECT_EQ(f.params().Find("a"), nullptr);
    EXPECT_NE(f.params().Find("A"), nullptr);
}

TEST(Parameters, ChildrenAreLongerNamesUnderThePathInCollectionOrder) {
    Fixture f;
    // Children match the prefix at the start of the name, deeper levels included: RECORD lacks the
    // slash, OTHER/REC/c has the prefix elsewhere, and REC/ itself is not longer than the path.
    for (const char* n : {"REC/", "REC/b", "RECORD", "REC/a/", "REC/a/x", "OTHER/REC/c"}) f.params().Add(element(n));
    // Placed before REC/b, REC/0 comes first among the children though it was added last.
    f.params().Add(element("REC/0"), com::Variant("REC/b"));
    std::vector<std::string> children;
    for (const auto& e : f.params().GetChildren("REC/")) children.push_back(e->Name());
    EXPECT_EQ(children, (std::vector<std::string>{"REC/0", "REC/b", "REC/a/", "REC/a/x"}));
    EXPECT_TRUE(f.params().GetChildren("REC/a/x").empty());

    // Elements added after a query are found in their place by the next one.
    f.params().Add(element("REC/a/y"), {}, com::Variant("REC/0"));
    f.params().Add(element("REC/!"));
    // The second query reflects both later adds: REC/a/y sits right after REC/0, and the appended
    // REC/! comes at the end.
    children.clear();
    for (const auto& e : f.params().GetChildren("REC/")) children.push_back(e->Name());
    EXPECT_EQ(children, (std::vector<std::string>{"REC/0", "REC/a/y", "REC/b", "REC/a/", "REC/a/x", "REC/!"}));
}

TEST(Parameters, ClearLeavesTheCollectionReadyForANewModel) {
    Fixture f;
    // IsModelCreated follows whether the collection holds elements: false before the first Add and
    // again after Clear.
    EXPECT_FALSE(f.params().IsModelCreated());
    f.params().Add(element("A"));
    EXPECT_TRUE(f.params().IsModelCreated());
    f.params().Clear();
    EXPECT_FALSE(f.params().IsModelCreated());
    EXPECT_EQ(f.params().Count(), 0);
    EXPECT_EQ(f.params().Find("A"), nullptr);
    f.params().Add(element("A"));
    EXPECT_EQ(f.names(), std::vector<std::string>{"A"});
}

TEST(Parameters, NotifyChangedTellsThePagesBeforeTheModel) {
    Fixture f;
    f.model->log = &f.log;
    f.page("P1");
    f.page("P1.1$", false);
    auto a = element("A");
    f.params().Add(a);
    f.params().NotifyChanged(a, "");
    // Pages are told in the order the fixture created them, and the model last.
    EXPECT_EQ(f.log, (std::vector<std::string>{"P1 changed A", "P1.1$ changed A", "model A"}));
}

TEST(Parameters, AnnouncementCycleEndsAtTheElementAlreadyChanging) {
    // Two elements that mirror each other: each rule changes and announces the other.
    Fixture f;
    auto a = element("A", com::Variant(int32_t{1}));
    auto b = element("B", com::Variant(int32_t{1}));
    f.params().Add(a);
    f.params().Add(b);
    f.model->rules["A"] = [&](const IDTMContextPtr& ctx) {
        b->TransientValue(a->TransientValue());
        ctx->Parameters()->NotifyChanged(b, "");
    };
    f.model->rules["B"] = [&](const IDTMContextPtr& ctx) {
        a->TransientValue(b->TransientValue());
        ctx->Parameters()->NotifyChanged(a, "");
    };
    f.page("P");
    a->TransientValue(com::Variant(int32_t{7}));
    f.params().NotifyChanged(a, "");
    // Each call pairs the element with its depth: A's rule at 1 announces B, and B's rule at 2
    // announces A again, which reaches the page but not A's rule, since A is still changing; the
    // cycle ends there and the depth falls back to 0.
    EXPECT_EQ(f.model->calls, (std::vector<Model::Call>{{"A", 1}, {"B", 2}}));
    EXPECT_EQ(f.log, (std::vector<std::string>{"P changed A", "P changed B", "P changed A"}));
    EXPECT_EQ(b->TransientValue().asLong(), 7);
    EXPECT_EQ(f.model->level(), 0);

    // The guard is released: the next change of B runs its rule again.
    f.model->calls.clear();
    f.params().NotifyChanged(b, "");
    EXPECT_EQ(f.model->calls, (std::vector<Model::Call>{{"B", 1}, {"A", 2}}));
}

TEST(Parameters, NestedChangesArriveOneLevelDeeperEach) {
    Fixture f;
    auto a = element("A"), b = element("B"), c = element("C");
    for (auto& e : {a, b, c}) f.params().Add(e);
    f.model->rules["A"] = [&](const IDTMContextPtr& ctx) {
        ctx->Parameters()->NotifyChanged(b, "");
        ctx->Parameters()->NotifyChanged(c, "");
    };
    f.model->rules["B"] = [&](const IDTMContextPtr& ctx) { ctx->Parameters()->NotifyChanged(c, ""); };
    f.params().NotifyChanged(a, "");
    // The guard blocks only an element changing further up the chain: C runs at depth 3 under B
    // and again at depth 2 directly under A.
    EXPECT_EQ(f.model->calls, (std::vector<Model::Call>{{"A", 1}, {"B", 2}, {"C", 3}, {"C", 2}}));
}

TEST(Parameters, RuleErrorIsShownAndDoesNotReachTheAnnouncer) {
    Fixture f;
    auto a = element("A");
    f.params().Add(a);
    f.model->rules["A"] = [](const IDTMContextPtr&) {
        throw com::Error(com::err::Overflow, "rule", "Overflow in rule");
    };
    // The rule's error is caught and its text goes to the prompt rather than to the caller.
    EXPECT_NO_THROW(f.params().NotifyChanged(a, ""));
    EXPECT_EQ(f.prompt->errors, std::vector<std::string>{"Overflow in rule"});
    EXPECT_EQ(f.model->level(), 0);
    f.model->rules.clear();
    f.params().NotifyChanged(a, "");
    // Both calls are recorded, the second without a rule; that it runs at all shows the depth and
    // guard were reset after the throw.
    EXPECT_EQ(f.model->calls.size(), 2u);  // the guard did not stay set
}

TEST(Parameters, FailingPageStillLetsTheRulesRunAndReportsTheFailure) {
    Fixture f;
    auto a = element("A");
    f.params().Add(a);
    auto p = f.page("P");
    f.page("Q");
    p->onChanged = [] { throw com::Error(com::err::ObjectRequired, "page"); };
    // The page's error reaches the caller only after Q was told and the model's rule ran once.
    EXPECT_THROW(f.params().NotifyChanged(a, ""), com::Error);
    EXPECT_EQ(f.log, (std::vector<std::string>{"P changed A", "Q changed A"}));
    EXPECT_EQ(f.model->calls.size(), 1u);
}

TEST(Parameters, BulkChangeRevalidatesOnceWhileStillUpdating) {
    Fixture f;
    f.model->log = &f.log;
    f.page("P");
    // Updates nest: only the EndUpdate that matches the first BeginUpdate revalidates the set.
    f.params().BeginUpdate();
    f.params().BeginUpdate();
    EXPECT_TRUE(f.params().IsUpdating());
    f.params().EndUpdate();
    EXPECT_TRUE(f.model->setChanges.empty());
    f.params().EndUpdate();
    EXPECT_FALSE(f.params().IsUpdating());
    EXPECT_EQ(f.model->setChanges, std::vector<bool>{true});
    // The model hears of the set change before the pages do.
    EXPECT_EQ(f.log, (std::vector<std::string>{"model set", "P set changed"}));
    f.params().EndUpdate();  // unbalanced: nothing happens
    EXPECT_EQ(f.model->setChanges.size(), 1u);
}

TEST(Parameters, LockOfTheFrameReachesPagesAndLockState) {
    Fixture f;
    f.page("P");
    f.params().OnLockDataSet("tag", "1");
    EXPECT_EQ(f.params().LockState(), lockstate::LockedElsewhere);
    EXPECT_TRUE(f.guis().IsLocked());
    // A repeat with the same tag and value leaves the pages untold, so the log ends with one lock
    // and one unlock.
    f.params().OnLockDataSet("tag", "1");  // told once
    EXPECT_TRUE(f.params().OnUnlockDataSet("tag", "1"));
    EXPECT_FALSE(f.guis().IsLocked());
    EXPECT_EQ(f.params().LockState(), lockstate::Unlocked);
    EXPECT_EQ(f.log, (std::vector<std::string>{"P locked", "P unlocked"}));
}

}  // namespace
