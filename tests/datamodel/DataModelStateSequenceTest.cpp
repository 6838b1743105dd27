// The data-set state that the model keeps from each element's last change, against the walk
// over every element, through random runs of what happens to a full data set: edits and their
// undoing, device answers one by one and whole uploads, saves and loads, status flags, units,
// user levels, ident-number switches, bulk changes, complete validations and the locale.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "platform/com/PropertyBag.h"
#include "platform/com/TextLocale.h"
#include "platform/runtime/IUserInformation.h"
#include "platform/runtime/Transaction.h"
#include "tests/support/ModelFixture.h"

namespace {

using namespace modeltest;
namespace vt = QDV730DTM::vt;
namespace sf = QDV730DTM::sf;
namespace ie = QDV730DTM::ie;
using QDV730DTM::DataSetStateResult;

// Reports a user level that the run changes directly through the level field. SetUserInformation
// always refuses.
struct User : PXKRT02::IUserInformation {
    int32_t level = PXKRT02::userlevel::Operator;
    std::string name;
    int32_t UserLevel() const override { return level; }
    const std::string& UserName() const override { return name; }
    bool SetUserInformation(const std::string&, const PXKRT02::IDTMContextPtr&) override { return false; }
};

enum class Op { Edit, Undo, Answer, Upload, Save, Load, Flags, Unit, UserLevel, IdentNumber, Bulk, Validate, Locale };

struct Weighted {
    Op op;
    int weight;
};
// The weights add up to 99, so an edit is chosen about a quarter of the time and a whole upload
// about once in 99 steps.
constexpr Weighted kOps[] = {
    {Op::Edit, 25},     {Op::Undo, 20},       {Op::Answer, 15}, {Op::Flags, 8}, {Op::Unit, 6},
    {Op::UserLevel, 5}, {Op::IdentNumber, 4}, {Op::Save, 4},    {Op::Load, 3},  {Op::Bulk, 4},
    {Op::Validate, 2},  {Op::Upload, 1},      {Op::Locale, 2},
};

class DataModelStateSequenceTest : public ModelFixture {
  protected:
    DataModelStateSequenceTest() {
        model->CreateModel(context);
        context->SetUser(user);
        for (const auto& p : parameters()->Elements()) {
            p->InitNew(context);
            if (auto e = std::dynamic_pointer_cast<clsDataElement>(p)) {
                all.push_back(e);
                // Node elements carry no value and so are left out of edits, undos and unit
                // changes.
                if (e->ValueType() != vt::Node) values.push_back(e);
                // Only elements with a slot, an index and the Upload mode can be answered by the
                // device.
                if (e->Slot() >= 0 && e->index() >= 0 && (e->ElementMode() & QDV730DTM::em::Upload))
                    transferred.push_back(e);
            }
        }
    }

    template <class T>
    const T& pick(const std::vector<T>& v) {
        // Uses the fixture's engine, so one seed repeats the same choices. The vector must not be
        // empty.
        return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(random)];
    }
    int number(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); }

    Op nextOp() {
        int total = 0;
        for (const auto& w : kOps) total += w.weight;
        // Draws n in [0, 98] and walks down the weights. For example n=50 gives 25 after Edit, 5
        // after Undo and -10 at Answer, so Answer is chosen.
        int n = number(0, total - 1);
        for (const auto& w : kOps)
            if ((n -= w.weight) < 0) return w.op;
        return Op::Edit;
    }

    // A value of the element's kind that most likely differs from the one it holds.
    com::Variant otherValue(const clsDataElement& e) {
        switch (e.ValueType()) {
            case vt::VisibleString:
                // One letter from A to D.
                return com::Variant(std::string(1, static_cast<char>('A' + number(0, 3))));
            case vt::OctetString: {
                const com::Variant v = e.TransientValue();
                // An octet string without bytes has no bit to flip and is returned as it is.
                if (!v.isByteArray() || v.asBytes().empty()) return v;
                auto b = v.asBytes();
                // Flips one random bit of the first byte, so the value always differs from the one
                // held.
                b[0] ^= static_cast<uint8_t>(1u << number(0, 7));
                return com::Variant(b);
            }
            default: {
                static const double candidates[] = {0, 1, 2, 5, 100, 0.1, 1061};
                const com::Variant typed = e.GetTypedValue(com::Variant(candidates[number(0, 6)]));
                // A candidate that the element's type cannot hold comes back null, and the held
                // value is kept, so the edit changes nothing.
                return typed.isNull() ? e.TransientValue() : typed;
            }
        }
    }

    void announce(const ElementPtr& e) { parameters()->NotifyChanged(e, ""); }

    // The device answers with the bytes the element would write, so its value comes back as
    // read; a value without a raw form (an Empty octet string) is answered with zeros.
    void answer(const ElementPtr& e) {
        auto response = std::make_shared<PXKRT02::Transaction>();
        response->Slot(com::Variant(static_cast<uint8_t>(e->Slot())));
        response->Index(com::Variant(static_cast<uint8_t>(e->index())));
        // 64 zero bytes are kept as the answer whenever no request can be built or building it
        // throws.
        response->Data(com::Variant(std::vector<uint8_t>(64)));
        try {
            auto request = std::make_shared<PXKRT02::Transaction>();
            if (model->BuildTransactionRequest(context, request, true, e)) response->Data(request->Data());
        } catch (const com::Error&) {
        }
        model->ReadTransactionResponse(context, response, false, e, nullptr);
    }

    // Applies one step; true when the step ends in an evaluation of the state.
    bool apply(Op op) {
        switch (op) {
            case Op::Edit: {
                auto e = pick(values);
                e->TransientValue(otherValue(*e));
                announce(e);
                return true;
            }
            case Op::Undo: {
                auto e = pick(values);
                const com::Variant references[] = {e->InitialValue(), e->DeviceValue(), e->PersistentValue()};
                const com::Variant& back = references[number(0, 2)];
                // A reference that was never set cannot be restored, so the step is skipped and no
                // evaluation follows.
                if (back.isEmpty()) return false;
                e->TransientValue(back);
                announce(e);
                return true;
            }
            case Op::Answer:
                answer(pick(transferred));
                return true;
            case Op::Upload:
                parameters()->BeginUpdate();
                for (const auto& e : transferred)
                    if (e->IsUploadParam(context)) answer(e);
                parameters()->EndUpdate();
                return true;
            case Op::Save:
                saved = com::PropertyBag();
                context->WriteToPropBag(saved);
                // Saving leaves every value as it is, so the state is not evaluated.
                return false;
            case Op::Load:
                context->ReadFromPropBag(saved);
                return true;
            case Op::Flags: {
                static const int32_t flags[] = {ie::OutOfRange, sf::Needed, sf::CommandInProgress};
                auto e = pick(all);
                // XOR toggles one of three flags, so a second pick of the same flag clears it
                // again.
                e->StatusFlags(e->StatusFlags() ^ flags[number(0, 2)]);
                return false;
            }
            case Op::Unit: {
                auto e = pick(values);
                static const int32_t units[] = {1061, 1088, 1349, 1998};
                // Half of the time the initial unit comes back; otherwise one of four fixed codes
                // is set.
                e->nTransientUnit(number(0, 1) ? e->nInitUnit() : units[number(0, 3)]);
                return false;
            }
            case Op::UserLevel:
                user->level = number(PXKRT02::userlevel::Observer, PXKRT02::userlevel::OEMService);
                return false;
            case Op::IdentNumber: {
                auto e = std::dynamic_pointer_cast<clsDataElement>(parameters()->Item("PHYS/IDENT_NUMBER_SELECTOR"));
                e->TransientValue(com::Variant(static_cast<uint8_t>(number(0, 2))));
                announce(e);
                return true;
            }
            case Op::Bulk:
                parameters()->BeginUpdate();
                // The inner steps' results are dropped; the bulk counts as evaluating as a whole
                // once EndUpdate has run.
                for (int i = 0; i < 3; ++i) apply(number(0, 1) ? Op::Edit : Op::Undo);
                parameters()->EndUpdate();
                return true;
            case Op::Validate:
                // A rule that fails on a value of the run ends the validation before the state.
                try {
                    model->DataSetChanged(context);
                } catch (const com::Error&) {
                    return false;
                }
                return true;
            case Op::Locale: {
                com::TextLocale swapped = com::textLocale();
                // Swaps "." and "," so that text forms of numbers are read and written under the
                // other separator.
                swapped.decimalSeparator = swapped.decimalSeparator == "." ? "," : ".";
                com::setTextLocale(swapped);
                return false;
            }
        }
        return false;
    }

    std::shared_ptr<User> user = std::make_shared<User>();
    // Default-seeded; the test seeds it again for each run.
    std::mt19937 random;
    std::vector<ElementPtr> all, values, transferred;
    com::PropertyBag saved;
    // Built from the locale in effect when the fixture is made.
    com::TextLocaleGuard locale{com::textLocale()};
};

TEST_F(DataModelStateSequenceTest, TheKeptStateIsTheWalksAfterEveryStep) {
    // The set sizes guard against a model too small for the random run to be meaningful.
    ASSERT_GT(values.size(), 1000u);
    ASSERT_GT(transferred.size(), 100u);
    std::set<int> statesSeen, runtimeStatesSeen;
    for (unsigned seed : {1u, 2u, 3u}) {
        random.seed(seed);
        // Each run starts from a new data set taken from the device as a whole.
        user->level = PXKRT02::userlevel::Operator;
        for (const auto& e : all) {
            e->InitNew(context);
            // Clears input errors, the Needed flag and command-in-progress left over from the
            // previous run, so each run starts without flags.
            e->StatusFlags(e->StatusFlags() & ~(sf::InputErrorMask | sf::Needed | sf::CommandInProgress));
        }
        apply(Op::Upload);
        // The state after the initial upload counts toward the states seen, as well as those after
        // each step.
        statesSeen.insert(model->ComputeDataSetStateByWalk(context).status);
        for (int step = 0; step < 250; ++step) {
            const Op op = nextOp();
            const std::string where =
                "seed " + std::to_string(seed) + ", step " + std::to_string(step) + ", op " + std::to_string(int(op));
            // A new prompt error during the step means a rule failed, and then the kept state need
            // not match.
            const size_t errorsBefore = prompt->errors.size();
            bool evaluates = false;
            try {
                evaluates = apply(op);
            } catch (const com::Error& e) {
                FAIL() << where << ": " << e.what();
            }
            const DataSetStateResult walk = model->ComputeDataSetStateByWalk(context);
            // What the model set and announced, where the step evaluated and no rule failed.
            if (evaluates && prompt->errors.size() == errorsBefore) {
                // The announced DataStatus item and the runtime state must equal the walk's
                // result, though only after steps that evaluate.
                ASSERT_EQ(parameters()->Item("~/DataStatus")->TransientValue().toLong(), walk.status) << where;
                ASSERT_EQ(parameters()->DataSetState(), walk.runtimeState) << where;
            }
            // The kept state must match the walk after every step, even those that do not
            // evaluate, such as a flag toggle or a locale swap.
            ASSERT_EQ(model->ComputeDataSetState(context), walk) << where;
            statesSeen.insert(walk.status);
            runtimeStatesSeen.insert(walk.runtimeState);
        }
    }
    // The run went through the states that matter.
    EXPECT_EQ(statesSeen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(runtimeStatesSeen, (std::set<int>{1, 2}));
}

}  // namespace
