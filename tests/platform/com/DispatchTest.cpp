/*
 * Tests late-bound access to objects. Meter declares its properties and methods once, in a static
 * member table. getProperty, putProperty, invoke, dispid and findMember look members up in that
 * table, either by name with case ignored or by dispatch id. The first test takes one object
 * through reads, a converting write, an out-argument and a method call. The second checks which
 * error each failing lookup or call raises.
 */
#include <gtest/gtest.h>

#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "tests/support/Raised.h"

using namespace com;
using testsupport::raised;

namespace {

// A class declaring its late-bound surface once, as a static table.
class Meter : public Object {
  public:
    double value() const { return value_; }
    void setValue(double v) { value_ = v; }
    std::string unit() const { return "kg/s"; }
    void reset() { value_ = 0; }
    // Out-argument: the second argument receives the previous value.
    Variant scale(std::vector<Variant>& args) {
        // With fewer than two arguments Scale raises its own InvalidProcedureCall, and the second
        // test expects invoke to pass that error through unchanged.
        if (args.size() < 2) throw Error(err::InvalidProcedureCall);
        // The old value is stored into args[1] before scaling, so the caller's vector sees it.
        // With value 2.5 and factor 2, args[1] becomes 2.5 and the call returns 5.0.
        args[1] = Variant(value_);
        value_ *= args[0].toDouble();
        return Variant(value_);
    }

    const MemberTable* members() const override {
        using M = Members<Meter>;
        // The function-local static is built on the first call and shared by every Meter. Its
        // entries hold member pointers and lambdas that take the object as a parameter, so no
        // entry is tied to one instance.
        static const MemberTable table{
            M::property("Value", DispidValue, &Meter::value, &Meter::setValue),
            M::property("Unit", 2, &Meter::unit),
            M::method("Reset", 3, &Meter::reset),
            M::method("Scale", 4, &Meter::scale),
            M::property(
                "Tag", 5, [](Meter& m) { return Variant(m.tag_); },
                [](Meter& m, const Variant& v) { m.tag_ = v.toString(); }),
        };
        return &table;
    }

  private:
    double value_ = 1.5;
    std::string tag_;
};

}  // namespace

TEST(Dispatch, MembersByNameWithoutCaseAndByDispatchId) {
    ObjectPtr m = std::make_shared<Meter>();
    EXPECT_EQ(getProperty(m, "value").toDouble(), 1.5);
    putProperty(m, "VALUE", Variant("2.5"));  // converted as the setter's parameter
    EXPECT_EQ(getProperty(m, DispidValue).toDouble(), 2.5);
    EXPECT_EQ(getProperty(m, "Unit").toString(), "kg/s");
    EXPECT_EQ(dispid(m, "scale"), 4);

    std::vector<Variant> args{Variant(2), Variant()};
    // Dispatch id 4 is Scale in the table above. At this point the value is 2.5 from the earlier
    // put.
    EXPECT_EQ(invoke(m, 4, args).toDouble(), 5.0);
    EXPECT_EQ(args[1].toDouble(), 2.5);  // out-argument came back

    putProperty(m, "tag", Variant(int32_t{7}));
    EXPECT_EQ(getProperty(m, "Tag").toString(), "7");
    invoke(m, "Reset");
    EXPECT_EQ(getProperty(m, "Value").toDouble(), 0.0);
}

TEST(Dispatch, MissingMembersAndNothingRaise) {
    ObjectPtr m = std::make_shared<Meter>();
    ObjectPtr plain = std::make_shared<Object>();
    std::vector<Variant> none;
    struct Case {
        std::function<void()> call;
        int error;
    };
    const Case cases[] = {
        {[&] { getProperty(m, "Missing"); }, err::NotSupported},
        {[&] { putProperty(m, "Unit", Variant("x")); }, err::NotSupported},  // read-only
        {[&] { invoke(m, 99, none); }, err::NotSupported},
        {[&] { dispid(m, "Nope"); }, err::NotSupported},
        {[&] { getProperty(plain, "Value"); }, err::NotSupported},  // no table at all
        {[&] { getProperty(nullptr, "Value"); }, err::ObjectVariableNotSet},
        {[&] { invoke(nullptr, "Reset"); }, err::ObjectVariableNotSet},
        {[&] { invoke(m, "Scale", none); }, err::InvalidProcedureCall},  // the member's own error passes
    };
    // raised runs each call and returns the error number it threw, and each number must match its
    // row.
    for (const auto& c : cases) EXPECT_EQ(raised(c.call), c.error);
    // findMember answers an unknown name with nullptr rather than raising as dispid does, and it
    // ignores case like the other lookups.
    EXPECT_EQ(findMember(m, "NOPE"), nullptr);
    EXPECT_NE(findMember(m, "unit"), nullptr);
}
