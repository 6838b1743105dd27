// Documents as another FDT frame writes them: the same shapes with other prefixes, default
// namespaces on inner elements, attributes in another order, blanks and line breaks between
// elements, values as Variant data; and what no reader takes: a root in a foreign namespace and
// nesting deeper than any document needs. Every document here is written by hand.

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/clsChannel.h"
#include "datamodel/SlaveBusParamSet.h"
#include "platform/com/Dispatch.h"
#include "platform/com/PropertyBag.h"
#include "platform/fdt/IFdtChannel.h"
#include "platform/runtime/FunctionCall.h"
#include "platform/runtime/IUserInformation.h"
#include "platform/runtime/OperationPhase.h"
#include "tests/support/DTMMainFixture.h"
#include "tests/support/NestedElements.h"

namespace dtmmaintest {
namespace {

constexpr const char* kTypes = "x-schema:FDTDataTypesSchema.xml";
constexpr const char* kParameters = "x-schema:DTMParameterSchema.xml";
constexpr const char* kChannelSchema = "x-schema:FDTProfibusChannelParameterSchema.xml";

std::string user(const std::string& level) {
    return "<FDT xmlns=\"x-schema:FDTUserInformationSchema.xml\"><FDTUserInformation projectName=\"P\" "
           "userName=\"U\" userLevel=\"" +
           level + "\"/></FDT>";
}

std::string nested(int depth) { return testsupport::nestedElements(depth); }

bool contains(const std::vector<std::string>& texts, const std::string& part) {
    for (const auto& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

class OtherFrameDocumentsTest : public DTMMainTest {
  protected:
    void SetUp() override {
        DTMMainTest::SetUp();
        newInstance();
        ASSERT_TRUE(dtm->Config(user("planningEngineer")));
        // Settled as after any bulk change, so only a change made by the case shows.
        dtm->Context()->Parameters()->BeginUpdate();
        dtm->Context()->Parameters()->EndUpdate();
    }
    std::string value(const std::string& name) const { return item(name)->TransientValue().toString(); }
    // The instance's first channel; id: its id.
    std::shared_ptr<FDT::IFdtChannel> firstChannel(std::string& id) const {
        const com::ObjectPtr list = dtm->GetChannels();
        std::vector<com::Variant> first{com::Variant(int32_t{1})};
        auto channel = com::query<FDT::IFdtChannel>(com::invoke(list, "Item", first).asObject());
        if (channel) id = channel->GetChannelPath().substr(channel->GetChannelPath().rfind('/') + 1);
        return channel;
    }
};

TEST_F(OtherFrameDocumentsTest, ParameterDocumentsAreReadByNamespaceAndRefusedByName) {
    const std::string tag = "PHYS/TAG_DESC";
    const std::string was = value(tag);
    struct Case {
        const char* name;
        std::string document;
        bool taken;
        const char* tagAfter;  // nullptr: unchanged
        const char* message;   // a part of what the frame is told ("" when nothing)
    };
    const std::string types = std::string(" xmlns:dt=\"") + kTypes + "\"";
    const std::string params = std::string("\"") + kParameters + "\"";
    const Case cases[] = {
        {"other prefixes and a prefixed root",
         "<p:FDT xmlns:p=" + params + types + "><p:DtmDevice><p:ExportedVariables><dt:DtmVariables>" +
             "<dt:DtmVariable name=\"PHYS/TAG_DESC\"><dt:Value><dt:Display string=\"OTHER PREFIX\"/></dt:Value>" +
             "</dt:DtmVariable></dt:DtmVariables></p:ExportedVariables></p:DtmDevice></p:FDT>",
         true, "OTHER PREFIX", ""},
        {"data types as the default namespace of DtmVariables",
         "<FDT xmlns=" + params + "><DtmDevice><ExportedVariables><DtmVariables xmlns=\"" + kTypes +
             "\"><DtmVariable name=\"PHYS/TAG_DESC\"><Value><Display string=\"DEFAULT NS\"/></Value></DtmVariable>"
             "</DtmVariables></ExportedVariables></DtmDevice></FDT>",
         true, "DEFAULT NS", ""},
        {"attributes reordered, blanks and line breaks",
         "<FDT xmlns:fdt=\"" + std::string(kTypes) + "\" fdt:dataSetState=\"allDataLoaded\" xmlns=" + params +
             ">\n  <DtmDevice fdt:tag=\"X\">\n    <ExportedVariables>\n      <fdt:DtmVariables>\n"
             "        <fdt:DtmVariable statusFlag=\"ok\"\n   name=\"PHYS/TAG_DESC\">\n"
             "          <fdt:Value writeAccess=\"1\" readAccess=\"1\">\n            <fdt:Display string=\"SPACED\"/>\n"
             "          </fdt:Value>\n        </fdt:DtmVariable>\n      </fdt:DtmVariables>\n    </ExportedVariables>\n"
             "  </DtmDevice>\n</FDT>\n",
         true, "SPACED", ""},
        {"the value as Variant data",
         "<FDT xmlns=" + params + types + "><DtmDevice><dt:DtmVariables><dt:DtmVariable name=\"PHYS/TAG_DESC\">" +
             "<dt:Value><dt:Variant dataType=\"ascii\" data=\"VARIANT\"/></dt:Value></dt:DtmVariable>" +
             "</dt:DtmVariables></DtmDevice></FDT>",
         true, "VARIANT", ""},
        {"a value in neither form is refused by name",
         "<FDT xmlns=" + params + types + "><DtmDevice><dt:DtmVariables><dt:DtmVariable name=\"PHYS/TAG_DESC\">" +
             "<dt:Value><dt:Other/></dt:Value></dt:DtmVariable></dt:DtmVariables></DtmDevice></FDT>",
         false, nullptr, "Parameter 'PHYS/TAG_DESC' not taken: not convertible"},
        {"the same names in another namespace are none of ours",
         "<FDT xmlns=" + params +
             " xmlns:fdt=\"urn:other\"><fdt:DtmVariables><fdt:DtmVariable name=\"PHYS/TAG_DESC\"><fdt:Value>"
             "<fdt:Display string=\"FOREIGN\"/></fdt:Value></fdt:DtmVariable></fdt:DtmVariables></FDT>",
         false, nullptr, "names no parameter"},
        {"a root in a foreign namespace",
         "<FDT xmlns=\"urn:other\"" + types + "><dt:DtmVariables><dt:DtmVariable name=\"PHYS/TAG_DESC\"><dt:Value>" +
             "<dt:Display string=\"FOREIGN ROOT\"/></dt:Value></dt:DtmVariable></dt:DtmVariables></FDT>",
         false, nullptr, "cannot be read: its root is in the namespace urn:other"},
        {"nested too deep", "<FDT xmlns=" + params + types + ">" + nested(300) + "</FDT>", false, nullptr,
         "cannot be read"},
        {"only the bus address",
         "<FDT xmlns=" + params + "><DtmDevice><BusInformation><SlaveAddress slaveAddress=\"42\"/>" +
             "</BusInformation></DtmDevice></FDT>",
         true, nullptr, ""},
        {"a bus address out of range is refused by name",
         "<b:FDT xmlns:b=" + params + "><b:DtmDevice><b:BusInformation><b:SlaveAddress slaveAddress=\"200\"/>" +
             "</b:BusInformation></b:DtmDevice></b:FDT>",
         false, nullptr, "Parameter 'SlaveAddress' not taken: out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        item(tag)->TransientValue(com::Variant(was));
        item("~/Address")->TransientValue(com::Variant(int16_t{126}));
        frame->errors.clear();
        EXPECT_EQ(dtm->SetParameters("", c.document), c.taken);
        EXPECT_EQ(value(tag), c.tagAfter ? c.tagAfter : was);
        if (*c.message) {
            EXPECT_TRUE(contains(frame->errors, c.message)) << (frame->errors.empty() ? "" : frame->errors[0]);
        } else {
            EXPECT_EQ(frame->errors, std::vector<std::string>{});
        }
    }
    // The bus address case took the address.
    const std::string only = "<FDT xmlns=" + params +
                             "><DtmDevice><BusInformation><SlaveAddress slaveAddress=\"42\"/></BusInformation>"
                             "</DtmDevice></FDT>";
    ASSERT_TRUE(dtm->SetParameters("", only));
    EXPECT_EQ(item("~/Address")->TransientValue().toLong(), 42);
}

// A variable without fdt:Value carries no value: it is skipped and said so, and a document of
// nothing else takes nothing and leaves the data status alone, whoever the user is. A secret is
// always written that way: it asks for nothing, and our own export of it changes nothing.
TEST_F(OtherFrameDocumentsTest, AVariableWithoutAValueIsSkippedAndAloneTakesNothing) {
    const auto document = [](const std::string& name) {
        return std::string("<FDT xmlns=\"") + kParameters + "\" xmlns:fdt=\"" + kTypes +
               "\"><DtmDevice><fdt:DtmVariables><fdt:DtmVariable name=\"" + name +
               "\" statusFlag=\"ok\"/></fdt:DtmVariables></DtmDevice></FDT>";
    };
    // Our own export of the secret, with the bus address the device has, which is no edit.
    const std::string exported = dtm->GetParameters("PHYS/MANU/SERVICE_PASSWORD");
    ASSERT_NE(exported.find("SlaveAddress"), std::string::npos);
    const int32_t address = item("~/Address")->TransientValue().toLong();
    const struct {
        std::string document;
        bool taken;
        std::vector<std::string> said;
    } cases[] = {
        {document("PHYS/TAG_DESC"),
         false,
         {"The parameter document sets no value", "Parameter 'PHYS/TAG_DESC' skipped: it carries no value"}},
        {document("PHYS/MANU/SERVICE_PASSWORD"), true, {"The parameter document changes nothing"}},
        {exported, true, {"The parameter document changes nothing"}},
    };
    for (const auto& c : cases)
        for (const char* level : {"observer", "planningEngineer"}) {
            SCOPED_TRACE(std::string(level) + " " + c.document);
            ASSERT_TRUE(dtm->Config(user(level)));
            const com::Variant status = item("~/DataStatus")->TransientValue();
            frame->errors.clear();
            EXPECT_EQ(dtm->SetParameters("", c.document), c.taken);
            EXPECT_EQ(frame->errors, c.said);
            EXPECT_TRUE(item("~/DataStatus")->TransientValue().same(status));
            EXPECT_EQ(item("~/Address")->TransientValue().toLong(), address);
        }
    // Beside a value that is taken, the skipped one is said, and the document succeeds.
    const std::string both = std::string("<FDT xmlns=\"") + kParameters + "\" xmlns:fdt=\"" + kTypes +
                             "\"><DtmDevice><fdt:DtmVariables><fdt:DtmVariable name=\"PHYS/DESCRIPTOR\"/>"
                             "<fdt:DtmVariable name=\"PHYS/MANU/SERVICE_PASSWORD\"/>"
                             "<fdt:DtmVariable name=\"PHYS/TAG_DESC\"><fdt:Value><fdt:Display string=\"BOTH\"/>"
                             "</fdt:Value></fdt:DtmVariable></fdt:DtmVariables></DtmDevice></FDT>";
    frame->errors.clear();
    EXPECT_TRUE(dtm->SetParameters("", both));
    EXPECT_EQ(value("PHYS/TAG_DESC"), "BOTH");
    EXPECT_EQ(frame->errors, std::vector<std::string>{"Parameter 'PHYS/DESCRIPTOR' skipped: it carries no value"});
}

// A variable of the parameter schema's shape holding inside (its fdt:Value elements).
std::string variable(const std::string& name, const std::string& inside) {
    return "<fdt:DtmVariable name=\"" + name + "\">" + inside + "</fdt:DtmVariable>";
}
std::string inValue(const std::string& parts) { return "<fdt:Value>" + parts + "</fdt:Value>"; }
std::string display(const std::string& text) { return "<fdt:Display string=\"" + text + "\"/>"; }

// A parameter document: variables in their place, BusInformation's inside, and what stands
// directly below FDT.
std::string parameterDocument(const std::string& variables, const std::string& bus = "",
                              const std::string& outside = "") {
    return std::string("<FDT xmlns=\"") + kParameters + "\" xmlns:fdt=\"" + kTypes + "\">" + outside +
           "<DtmDevice><ExportedVariables><fdt:DtmVariables>" + variables + "</fdt:DtmVariables></ExportedVariables>" +
           (bus.empty() ? "" : "<BusInformation>" + bus + "</BusInformation>") + "</DtmDevice></FDT>";
}

// One variable; value: what stands inside fdt:Value, nullptr for a variable without one.
std::string oneVariable(const std::string& name, const char* value) {
    return parameterDocument(value ? variable(name, inValue(value)) : "<fdt:DtmVariable name=\"" + name + "\"/>");
}

// Every form of a value the data types allow, at a user level that may change the text and one
// that may not: the value the element holds changes nothing at either.
TEST_F(OtherFrameDocumentsTest, AValueIsReadInEveryFormAndTheOneHeldNeedsNoRight) {
    const std::string text = "PHYS/DESCRIPTOR";
    const std::string number = "PHYS/WRITE_LOCKING";
    // Values the device gives: no user may change them.
    const std::string date = "FUNC/1/AI/HI_ALM/TimeStamp";
    const std::string bytes = "PHYS/DIAGNOSIS_MASK";
    const com::Variant day(com::Date{45413.0});  // 2024-05-01
    item(date)->TransientValue(day);
    const com::Variant held = item(number)->TransientValue();
    const std::string locking = held.toString();
    ASSERT_NE(locking, "0");
    const std::string same =
        "<fdt:Variant dataType=\"unsigned\"><fdt:NumberData number=\"" + locking + "\"/></fdt:Variant>";
    constexpr const char* kNothing = "The parameter document changes nothing";
    constexpr const char* kNotAllowed = "not taken: not allowed";
    const struct {
        const char* what;
        std::string name;
        const char* value;
        const char* after;         // for a user who may change it; nullptr: as it was
        const char* said;          // a part of what that user is told, "" for nothing
        const char* observerSaid;  // what an observer is told (the value stays)
    } cases[] = {
        {"display text", text, "<fdt:Display string=\"NEW\"/>", "NEW", "", kNotAllowed},
        {"empty display text clears it", text, "<fdt:Display string=\"\"/>", "", "", kNotAllowed},
        {"the display text it has", text, "<fdt:Display string=\"OLD\"/>", nullptr, kNothing, kNothing},
        {"Variant data", text, "<fdt:Variant data=\"NEW\"/>", "NEW", "", kNotAllowed},
        {"Variant with StringData", text,
         "<fdt:Variant dataType=\"ascii\"><fdt:StringData string=\"NEW\"/></fdt:Variant>", "NEW", "", kNotAllowed},
        {"StringData with a prefixed attribute", text,
         "<fdt:Variant dataType=\"ascii\"><fdt:StringData fdt:string=\"NEW\"/></fdt:Variant>", "NEW", "", kNotAllowed},
        {"Variant with NumberData", number,
         "<fdt:Variant dataType=\"unsigned\"><fdt:NumberData number=\"0\"/></fdt:Variant>", "0", "", kNotAllowed},
        {"NumberData of the value it has", number, same.c_str(), nullptr, kNothing, kNothing},
        {"Variant with TimeData", text,
         "<fdt:Variant dataType=\"dateTime\"><fdt:TimeData time=\"2024-05-01\"/></fdt:Variant>", "2024-05-01", "",
         kNotAllowed},
        {"TimeData of the date it has", date,
         "<fdt:Variant dataType=\"dateTime\"><fdt:TimeData time=\"2024-05-01T00:00:00\"/></fdt:Variant>", nullptr,
         kNothing, kNothing},
        {"TimeData of another date", date,
         "<fdt:Variant dataType=\"dateTime\"><fdt:TimeData time=\"2024-05-02T00:00:00\"/></fdt:Variant>", nullptr,
         kNotAllowed, kNotAllowed},
        {"BinaryVariable of the bytes it has", bytes,
         "<fdt:Variant dataType=\"binary\"><fdt:BinaryVariable binData=\"31be0080\"/></fdt:Variant>", nullptr, kNothing,
         kNothing},
        {"BinaryVariable of other bytes", bytes,
         "<fdt:Variant dataType=\"binary\"><fdt:BinaryVariable binData=\"31BE0081\"/></fdt:Variant>", nullptr,
         kNotAllowed, kNotAllowed},
        {"a BitEnumeratorVariable", text,
         "<fdt:Variant dataType=\"bitEnumerator\"><fdt:BitEnumeratorVariable/></fdt:Variant>", nullptr,
         "not taken: its value is a BitEnumeratorVariable, which no parameter takes",
         "not taken: its value is a BitEnumeratorVariable, which no parameter takes"},
        {"a StructuredVariable beside a display text", text,
         "<fdt:Display string=\"NEW\"/><fdt:Variant dataType=\"structured\"><fdt:StructuredVariable/></fdt:Variant>",
         nullptr, "not taken: its value is a StructuredVariable, which no parameter takes",
         "not taken: its value is a StructuredVariable, which no parameter takes"},
        {"a Variant without its data", text, "<fdt:Variant dataType=\"ascii\"/>", nullptr, "not convertible",
         "not convertible"},
        {"a data child without its attribute", text, "<fdt:Variant dataType=\"ascii\"><fdt:StringData/></fdt:Variant>",
         nullptr, "not convertible", "not convertible"},
        {"an empty Value", text, "", nullptr, "not convertible", "not convertible"},
        {"no Value", text, nullptr, nullptr, "skipped: it carries no value", "skipped: it carries no value"},
    };
    for (const auto& c : cases)
        for (const char* level : {"observer", "planningEngineer"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + level);
            const bool mayChange = std::string(level) != "observer";
            ASSERT_TRUE(dtm->Config(user(level)));
            item(text)->TransientValue(com::Variant("OLD"));
            item(number)->TransientValue(held);
            const com::Variant was = item(c.name)->TransientValue();
            frame->errors.clear();
            const bool ok = dtm->SetParameters("", oneVariable(c.name, c.value));
            const char* said = mayChange ? c.said : c.observerSaid;
            const bool taken = mayChange && c.after;
            EXPECT_EQ(ok, taken || said == kNothing);
            if (taken) {
                EXPECT_EQ(value(c.name), c.after);
            } else {
                EXPECT_TRUE(item(c.name)->TransientValue().same(was));
            }
            if (*said) {
                EXPECT_TRUE(contains(frame->errors, said)) << (frame->errors.empty() ? "" : frame->errors[0]);
            } else {
                EXPECT_EQ(frame->errors, std::vector<std::string>{});
            }
        }
}

// A value whose schema type collapses its blanks (a number, bytes, a time) is read with the blanks
// around it collapsed, written as they are or as references; a text keeps its blanks. In parameter,
// channel and function call documents alike.
TEST_F(OtherFrameDocumentsTest, AValueWhoseTypeCollapsesBlanksIsReadWithout) {
    const std::string text = "PHYS/DESCRIPTOR";
    const std::string number = "PHYS/WRITE_LOCKING";
    const std::string bytes = "PHYS/DIAGNOSIS_MASK";  // the device's: the bytes it holds change nothing
    constexpr const char* kNothing = "The parameter document changes nothing";
    const com::Variant locking = item(number)->TransientValue();
    ASSERT_NE(locking.toString(), "0");
    const struct {
        const char* what;
        std::string name;
        const char* value;
        const char* after;  // nullptr: as it was
        const char* said;   // a part of what the frame is told, "" for nothing
    } cases[] = {
        {"NumberData", number,
         "<fdt:Variant dataType=\"unsigned\"><fdt:NumberData number=\"&#9; 0 &#10;\"/></fdt:Variant>", "0", ""},
        {"BinaryVariable", bytes,
         "<fdt:Variant dataType=\"binary\"><fdt:BinaryVariable binData=\" 31be0080&#13;&#10;\"/></fdt:Variant>",
         nullptr, kNothing},
        {"TimeData", text, "<fdt:Variant dataType=\"dateTime\"><fdt:TimeData time=\" 2024-05-01&#9;\"/></fdt:Variant>",
         "2024-05-01", ""},
        {"a blank inside a number", number,
         "<fdt:Variant dataType=\"unsigned\"><fdt:NumberData number=\"1 0\"/></fdt:Variant>", nullptr,
         "not convertible"},
        {"StringData keeps its blanks", text,
         "<fdt:Variant dataType=\"ascii\"><fdt:StringData string=\" NEW \"/></fdt:Variant>", " NEW ", ""},
        {"a display text keeps its blanks", text, "<fdt:Display string=\" NEW \"/>", " NEW ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        item(text)->TransientValue(com::Variant("OLD"));
        item(number)->TransientValue(locking);
        const com::Variant was = item(c.name)->TransientValue();
        frame->errors.clear();
        EXPECT_EQ(dtm->SetParameters("", oneVariable(c.name, c.value)), c.after || c.said == kNothing);
        if (c.after) {
            EXPECT_EQ(value(c.name), c.after);
        } else {
            EXPECT_TRUE(item(c.name)->TransientValue().same(was));
        }
        if (*c.said) {
            EXPECT_TRUE(contains(frame->errors, c.said)) << (frame->errors.empty() ? "" : frame->errors[0]);
        } else {
            EXPECT_EQ(frame->errors, std::vector<std::string>{});
        }
    }
    // The bus address is a number.
    EXPECT_TRUE(dtm->SetParameters("", parameterDocument("", "<SlaveAddress slaveAddress=\"&#9;42 \"/>")));
    EXPECT_EQ(item("~/Address")->TransientValue().toLong(), 42);

    // A channel's numbers.
    std::string id;
    const auto channel = firstChannel(id);
    ASSERT_TRUE(channel);
    const std::string protocol = QDV730DTM::kProfibusDPV1ProtocolId;
    EXPECT_TRUE(channel->SetChannelParameters(
        "", protocol,
        "<FDT xmlns=\"" + std::string(kChannelSchema) + "\" xmlns:t=\"" + kTypes + "\"><FDTChannel t:id=\"" + id +
            "\"><DpV1Address api=\" 0\" slotNumber=\"&#9;1&#10;\" index=\" 27 \"/></FDTChannel></FDT>"));
    const std::string now = channel->GetChannelParameters("", protocol);
    EXPECT_NE(now.find("slotNumber=\"1\""), std::string::npos) << now;
    EXPECT_NE(now.find("index=\"27\""), std::string::npos) << now;

    // A function call's id.
    PXKRT02::FunctionCall call;
    ASSERT_TRUE(
        call.Parse("<FDT xmlns=\"x-schema:DTMFunctionCallSchema.xml\" xmlns:f=\"x-schema:DTMFunctionsSchema.xml\">"
                   "<FDTFunctionCall f:functionId=\" 31&#10;\"/></FDT>",
                   nullptr));
    EXPECT_EQ(call.FunctionId(), 31);
}

// A date is the day it states in every zone; a dateTime is the time it states, without a zone.
// The installation date holds 16 characters: the date fits, a time of day does not.
TEST_F(OtherFrameDocumentsTest, ADateIsTheDayItStatesInEveryZone) {
    ASSERT_TRUE(dtm->Config(
        "<FDT xmlns=\"x-schema:FDTUserInformationSchema.xml\"><FDTUserInformation projectName=\"P\" userName=\"U\" "
        "userLevel=\"planningEngineer\" administrator=\"1\" oemService=\"1\"/></FDT>"));
    std::vector<std::pair<std::string, int>> zones = {{"", 0},         {"Z", 0},        {"-00:00", 0},
                                                      {"+05:30", 330}, {"+05:45", 345}, {"-09:30", -570}};
    for (int h = -14; h <= 14; ++h) {
        char zone[8];
        std::snprintf(zone, sizeof zone, "%c%02d:00", h < 0 ? '-' : '+', h < 0 ? -h : h);
        zones.emplace_back(zone, h * 60);
    }
    const auto timeData = [](const std::string& time) {
        return "<fdt:Variant dataType=\"dateTime\"><fdt:TimeData time=\"" + time + "\"/></fdt:Variant>";
    };
    for (const auto& [zone, offset] : zones) {
        // 12:00 in the zone on the instance's scale: within a day either side of Feb 29th.
        const int minutes = 12 * 60 - offset;
        const int dayShift = minutes < 0 ? -1 : minutes >= 24 * 60 ? 1 : 0;
        const int ofDay = minutes - dayShift * 24 * 60;
        char time[40];
        std::snprintf(time, sizeof time, "%sT%02d:%02d:00",
                      dayShift < 0   ? "2024-02-28"
                      : dayShift > 0 ? "2024-03-01"
                                     : "2024-02-29",
                      ofDay / 60, ofDay % 60);
        const struct {
            std::string name;
            std::string given;
            const char* after;  // nullptr: refused as out of range
        } cases[] = {
            {"PHYS/DESCRIPTOR", "2024-02-29" + zone, "2024-02-29"},
            {"PHYS/DEVICE_INSTAL_DATE", "2024-02-29" + zone, "2024-02-29"},
            {"PHYS/DESCRIPTOR", "2024-02-29T12:00:00" + zone, time},
            {"PHYS/DEVICE_INSTAL_DATE", "2024-02-29T12:00:00" + zone, nullptr},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + " given " + c.given);
            item(c.name)->TransientValue(com::Variant("OLD"));
            frame->errors.clear();
            EXPECT_EQ(dtm->SetParameters("", oneVariable(c.name, timeData(c.given).c_str())), c.after != nullptr);
            EXPECT_EQ(value(c.name), c.after ? c.after : "OLD");
            if (!c.after) {
                EXPECT_TRUE(contains(frame->errors, "not taken: out of range"));
            }
        }
    }
}

// A time parameter refuses a form it cannot read as such at every user level, before any right is
// asked; a time it reads and does not hold is refused as not allowed, since no user changes it.
TEST_F(OtherFrameDocumentsTest, ATimeFormNoTimeParameterReadsIsNotConvertibleAtEveryLevel) {
    const std::string stamp = "FUNC/1/AI/HI_HI_ALM/TimeStamp";
    item(stamp)->TransientValue(com::Variant(com::Date{45413.0}));  // 2024-05-01
    const std::string role = "\" administrator=\"1\" oemService=\"";
    const struct {
        const char* name;
        std::string level;  // userLevel with the role flags after it
    } levels[] = {
        {"observer", "observer"},
        {"operator", "operator"},
        {"maintenance", "maintenance"},
        {"planning engineer", "planningEngineer"},
        {"administrator", "planningEngineer" + role + "0"},
        {"OEM service", "planningEngineer" + role + "1"},
    };
    const struct {
        const char* time;
        const char* said;
    } forms[] = {
        {"01.01.1900 00:00:00", "not convertible"}, {"1900-01-01T00:00", "not convertible"},
        {"2016-12-31T23:59:60", "not convertible"},  // a leap second
        {"0000-01-01T00:00:00", "not convertible"}, {"2024-13-01T00:00:00", "not convertible"},
        {"2024-02-30", "not convertible"},          {"2024-05-02T00:00:00", "not allowed"},
    };
    for (const auto& level : levels) {
        ASSERT_TRUE(dtm->Config(user(level.level)));
        for (const auto& form : forms)
            for (const bool asTimeData : {true, false}) {
                SCOPED_TRACE(std::string(level.name) + ", " + form.time + (asTimeData ? " as TimeData" : " as text"));
                const std::string given = asTimeData ? "<fdt:Variant dataType=\"dateTime\"><fdt:TimeData time=\"" +
                                                           std::string(form.time) + "\"/></fdt:Variant>"
                                                     : display(form.time);
                frame->errors.clear();
                EXPECT_FALSE(dtm->SetParameters("", oneVariable(stamp, given.c_str())));
                EXPECT_TRUE(contains(frame->errors, stamp + "' not taken: " + form.said))
                    << (frame->errors.empty() ? "" : frame->errors[0]);
                EXPECT_TRUE(item(stamp)->TransientValue().same(com::Variant(com::Date{45413.0})));
            }
    }
}

// A document that gives one thing two values, as the thing reads them, is refused naming it and
// changes nothing, not even the variable before it; a value given again, in any form that reads
// the same, counts once. Each refusal is said once.
TEST_F(OtherFrameDocumentsTest, OneThingGivenTwoValuesRefusesTheDocument) {
    const std::string tag = "PHYS/TAG_DESC";
    const std::string locking = "PHYS/WRITE_LOCKING";
    const std::string damping = "FUNC/1/AI/PV_FTIME";
    const std::string address = "~/Address";
    const auto twoValues = [](const std::string& name, const std::string& second = "") {
        return "The parameter document gives '" + name + "' two different values" +
               (second.empty() ? "" : " (the second as '" + second + "')") + ": nothing of it is taken";
    };
    const auto slave = [](const char* a) { return std::string("<SlaveAddress slaveAddress=\"") + a + "\"/>"; };
    const auto number = [](const char* n) {
        return std::string("<fdt:Variant dataType=\"unsigned\"><fdt:NumberData number=\"") + n + "\"/></fdt:Variant>";
    };
    const std::string variantData = "<fdt:Variant data=\"NEW\"/>";
    const struct {
        const char* what;
        std::string path;
        std::string variables;  // after PHYS/DESCRIPTOR's new value
        std::string bus;
        std::string outside;  // directly below FDT
        bool taken;           // the answer
        bool others;          // whether PHYS/DESCRIPTOR took its value
        std::string name;     // the parameter given twice
        const char* after;    // its value after, nullptr: as it was
        std::vector<std::string> said;
    } cases[] = {
        {"one variable twice with one value",
         "",
         variable(tag, inValue(display("NEW"))) + variable(tag, inValue(display("NEW"))),
         "",
         "",
         true,
         true,
         tag,
         "NEW",
         {}},
        {"one variable twice with two values",
         "",
         variable(tag, inValue(display("NEW"))) + variable(tag, inValue(display("OTHER"))),
         "",
         "",
         false,
         false,
         tag,
         nullptr,
         {twoValues(tag)}},
        {"one parameter by its path and by its short name",
         "PHYS/",
         variable(tag, inValue(display("NEW"))) + variable("TAG_DESC", inValue(display("OTHER"))),
         "",
         "",
         false,
         false,
         tag,
         nullptr,
         {twoValues(tag, "TAG_DESC")}},
        {"two Value that differ",
         "",
         variable(tag, inValue(display("NEW")) + inValue(display("OTHER"))),
         "",
         "",
         false,
         false,
         tag,
         nullptr,
         {twoValues(tag)}},
        {"two Display that differ",
         "",
         variable(tag, inValue(display("NEW") + display("OTHER"))),
         "",
         "",
         false,
         false,
         tag,
         nullptr,
         {twoValues(tag)}},
        {"two Display of one text",
         "",
         variable(tag, inValue(display("NEW") + display("NEW"))),
         "",
         "",
         true,
         true,
         tag,
         "NEW",
         {}},
        {"a Display and Variant data that agree",
         "",
         variable(tag, inValue(display("NEW") + variantData)),
         "",
         "",
         true,
         true,
         tag,
         "NEW",
         {}},
        {"a Display and Variant data that differ",
         "",
         variable(tag, inValue(display("OTHER") + variantData)),
         "",
         "",
         false,
         false,
         tag,
         nullptr,
         {twoValues(tag)}},
        {"Variant data and its StringData that differ",
         "",
         variable(tag, inValue("<fdt:Variant data=\"NEW\"><fdt:StringData string=\"OTHER\"/></fdt:Variant>")),
         "",
         "",
         false,
         false,
         tag,
         nullptr,
         {twoValues(tag)}},
        {"texts that differ in blanks alone",
         "",
         variable(tag, inValue(display("NEW") + display("NEW "))),
         "",
         "",
         false,
         false,
         tag,
         nullptr,
         {twoValues(tag)}},
        {"a Display and NumberData of one number",
         "",
         variable(locking, inValue(display("0") + number("00"))),
         "",
         "",
         true,
         true,
         locking,
         "0",
         {}},
        {"a Display beside Variant data the parameter cannot read",
         "",
         variable(locking, inValue(display("0") + "<fdt:Variant data=\"many\"/>")),
         "",
         "",
         false,
         true,
         locking,
         nullptr,
         {"Parameter 'PHYS/WRITE_LOCKING' not taken: not convertible"}},
        {"a parameter given a value and, apart, one it cannot read",
         "",
         variable(locking, inValue(display("0"))) + variable(locking, inValue(number("many"))),
         "",
         "",
         false,
         true,
         locking,
         "0",
         {"Parameter 'PHYS/WRITE_LOCKING' not taken: not convertible"}},
        {"a Display and NumberData of two numbers",
         "",
         variable(locking, inValue(display("0") + number("1"))),
         "",
         "",
         false,
         false,
         locking,
         nullptr,
         {twoValues(locking)}},
        {"a number in its unit and as Variant data, alike",
         "",
         variable(damping, inValue(display("2[s]") + "<fdt:Variant data=\"2.0\"/>")),
         "",
         "",
         true,
         true,
         damping,
         "2",
         {}},
        {"a number in its unit and as Variant data, apart",
         "",
         variable(damping, inValue(display("2[s]") + "<fdt:Variant data=\"3\"/>")),
         "",
         "",
         false,
         false,
         damping,
         nullptr,
         {twoValues(damping)}},
        {"two parameters given two values each, in document order",
         "",
         variable(locking, inValue(display("0") + number("1"))) + variable(tag, inValue(display("NEW"))) +
             variable(tag, inValue(display("OTHER"))),
         "",
         "",
         false,
         false,
         tag,
         nullptr,
         {twoValues(locking), twoValues(tag)}},
        {"bus addresses 17 and 017", "", "", slave("17") + slave("017"), "", true, true, address, "17", {}},
        {"bus addresses 17 and 18",
         "",
         "",
         slave("17") + slave("18"),
         "",
         false,
         false,
         address,
         nullptr,
         {twoValues("SlaveAddress")}},
        {"the address as a variable and in BusInformation, alike",
         "",
         variable(address, inValue(display("17"))),
         slave("017"),
         "",
         true,
         true,
         address,
         "17",
         {}},
        {"the address as a variable and in BusInformation, apart",
         "",
         variable(address, inValue(display("17"))),
         slave("18"),
         "",
         false,
         false,
         address,
         nullptr,
         {twoValues(address, "SlaveAddress")}},
        {"a variable without a value beside one with it",
         "",
         "<fdt:DtmVariable name=\"" + tag + "\"/>" + variable(tag, inValue(display("NEW"))),
         "",
         "",
         true,
         true,
         tag,
         "NEW",
         {}},
        {"an unknown name twice",
         "",
         variable("NO/SUCH", inValue(display("A"))) + variable("NO/SUCH", inValue(display("B"))),
         "",
         "",
         false,
         true,
         tag,
         nullptr,
         {"Parameter 'NO/SUCH' not taken: unknown"}},
        {"variables without a name",
         "",
         "<fdt:DtmVariable/><fdt:DtmVariable/>",
         "",
         "",
         false,
         true,
         tag,
         nullptr,
         {"The parameter document has a variable without a name, which is not taken"}},
        {"one variable twice outside its place",
         "",
         "",
         "",
         "<fdt:DtmVariables>" + variable(tag, inValue(display("NEW"))) + variable(tag, inValue(display("NEW"))) +
             "</fdt:DtmVariables>",
         false,
         true,
         tag,
         nullptr,
         {"Parameter 'PHYS/TAG_DESC' not taken: not where the parameter schema places it (below FDT > DtmDevice > "
          "ExportedVariables)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        item("PHYS/DESCRIPTOR")->TransientValue(com::Variant("OLD"));
        item(tag)->TransientValue(com::Variant("OLD"));
        item(address)->TransientValue(com::Variant(int16_t{126}));
        item(locking)->TransientValue(com::Variant(int32_t{2457}));
        item(damping)->TransientValue(com::Variant(1.0f));
        const std::string was = value(c.name);
        frame->errors.clear();
        EXPECT_EQ(dtm->SetParameters(
                      c.path, parameterDocument(variable("PHYS/DESCRIPTOR", inValue(display("NEW"))) + c.variables,
                                                c.bus, c.outside)),
                  c.taken);
        EXPECT_EQ(value("PHYS/DESCRIPTOR"), c.others ? "NEW" : "OLD");
        EXPECT_EQ(value(c.name), c.after ? c.after : was);
        EXPECT_EQ(frame->errors, c.said);
    }
}

// Our own export sent back after a switch of language, and with descriptors a frame wrote in its own
// words, emptied or left out: the descriptors decide nothing.
TEST_F(OtherFrameDocumentsTest, DescriptorsNeverMakeAnEditOrARefusal) {
    const std::string english = dtm->GetParameters("PHYS/");
    ASSERT_TRUE(dtm->SetLanguage(1031));
    const auto descriptors = [&](const std::string& with) {
        std::string doc = english;
        for (size_t at = doc.find("descriptor=\""); at != std::string::npos; at = doc.find("descriptor=\"", at + 1))
            doc.replace(at, doc.find('"', at + 12) + 1 - at, with);
        return doc;
    };
    const struct {
        const char* what;
        std::string document;
    } cases[] = {
        {"as written in English", english},
        {"in a frame's own words", descriptors("descriptor=\"my words\"")},
        {"empty", descriptors("descriptor=\"\"")},
        {"left out", descriptors("")},
    };
    const std::string description = dtm->Context()->Parameters()->Find("PHYS/TAG_DESC")->TransientValue().toString();
    for (const auto& c : cases)
        for (const char* level : {"observer", "planningEngineer"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + level);
            ASSERT_TRUE(dtm->Config(user(level)));
            const com::Variant status = item("~/DataStatus")->TransientValue();
            frame->errors.clear();
            EXPECT_TRUE(dtm->SetParameters("PHYS/", c.document));
            EXPECT_EQ(frame->errors, std::vector<std::string>{"The parameter document changes nothing"});
            EXPECT_TRUE(item("~/DataStatus")->TransientValue().same(status));

            // One value changed: the one variable is an edit, the rest no matter what they say.
            std::string edited = c.document;
            const size_t at = edited.find("string=\"", edited.find("name=\"PHYS/TAG_DESC\""));
            edited.replace(at, edited.find('"', at + 8) + 1 - at, "string=\"EDITED\"");
            frame->errors.clear();
            const bool mayChange = std::string(level) != "observer";
            EXPECT_EQ(dtm->SetParameters("PHYS/", edited), mayChange);
            EXPECT_EQ(frame->errors, mayChange ? std::vector<std::string>{}
                                               : std::vector<std::string>{"Parameter 'PHYS/TAG_DESC' not taken: "
                                                                          "not allowed"});
            // Back as it was, and settled, so the next case's data status is its own.
            item("PHYS/TAG_DESC")->TransientValue(com::Variant(description));
            dtm->Context()->Parameters()->BeginUpdate();
            dtm->Context()->Parameters()->EndUpdate();
        }
}

// Variables and the bus address are taken where the parameter schema places them and nowhere
// else; what stands elsewhere is named, and two bus addresses that differ refuse the document.
TEST_F(OtherFrameDocumentsTest, VariablesAndTheBusAddressAreTakenOnlyWhereTheSchemaPlacesThem) {
    const std::string root =
        std::string("<FDT xmlns=\"") + kParameters + "\" xmlns:fdt=\"" + kTypes + "\" xmlns:t=\"urn:tool\">";
    const std::string variable =
        "<fdt:DtmVariable name=\"PHYS/TAG_DESC\"><fdt:Value><fdt:Display string=\"PLACED\"/></fdt:Value>"
        "</fdt:DtmVariable>";
    const std::string variables = "<fdt:DtmVariables>" + variable + "</fdt:DtmVariables>";
    const auto address = [](const char* a) { return std::string("<SlaveAddress slaveAddress=\"") + a + "\"/>"; };
    const auto bus = [](const std::string& addresses) { return "<BusInformation>" + addresses + "</BusInformation>"; };
    constexpr const char* kForeign = "not taken: inside an element of another namespace";
    const struct {
        const char* what;
        std::string document;
        bool taken;
        int32_t addressAfter;  // 0: as it was
        const char* said;      // a part of what the frame is told, "" for nothing
    } cases[] = {
        {"below DtmDevice",
         root + "<DtmDevice><ExportedVariables>" + variables + "</ExportedVariables>" + bus(address("42")) +
             "</DtmDevice></FDT>",
         true, 42, ""},
        {"below DtmDevice in no namespace",
         std::string("<FDT xmlns:fdt=\"") + kTypes + "\"><DtmDevice>" + variables + "</DtmDevice></FDT>", true, 0, ""},
        {"inside a tool's extension",
         root + "<DtmDevice><t:Extension>" + variables + "</t:Extension></DtmDevice></FDT>", false, 0, kForeign},
        {"in a DtmDevice of another namespace",
         root + "<t:DtmDevice>" + variables + bus(address("42")) + "</t:DtmDevice></FDT>", false, 0, kForeign},
        {"the bus address in a DtmDevice of another namespace",
         root + "<t:DtmDevice>" + bus(address("42")) + "</t:DtmDevice></FDT>", false, 0,
         "Parameter 'SlaveAddress' not taken: inside an element of another namespace"},
        {"outside DtmDevice", root + variables + "</FDT>", false, 0,
         "not taken: not where the parameter schema places it"},
        {"two equal bus addresses", root + "<DtmDevice>" + bus(address("43") + address("43")) + "</DtmDevice></FDT>",
         true, 43, ""},
        {"two differing bus addresses",
         root + "<DtmDevice>" + variables + bus(address("44") + address("45")) + "</DtmDevice></FDT>", false, 0,
         "The parameter document gives 'SlaveAddress' two different values: nothing of it is taken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        item("PHYS/TAG_DESC")->TransientValue(com::Variant("WAS"));
        item("~/Address")->TransientValue(com::Variant(int16_t{126}));
        frame->errors.clear();
        EXPECT_EQ(dtm->SetParameters("", c.document), c.taken);
        EXPECT_EQ(value("PHYS/TAG_DESC"), c.taken && c.document.find("PLACED") != std::string::npos ? "PLACED" : "WAS");
        EXPECT_EQ(item("~/Address")->TransientValue().toLong(), c.addressAfter ? c.addressAfter : 126);
        if (*c.said) {
            EXPECT_TRUE(contains(frame->errors, c.said)) << (frame->errors.empty() ? "" : frame->errors[0]);
        } else {
            EXPECT_EQ(frame->errors, std::vector<std::string>{});
        }
    }
}

// The tag and the bus address are each one thing the DTM's own document writes in two places
// (~/Tag and PHYS/TAG_DESC, ~/Address and BusInformation's SlaveAddress): either place alone is
// the thing, an edit in one is taken where the other repeats what the instance holds, and two
// edits that differ refuse the document naming both. The tag is the device's, with its rights.
TEST_F(OtherFrameDocumentsTest, TheTagTheAddressAndEachModuleAreEachOneThingInTwoPlaces) {
    const std::string tag = "PHYS/TAG_DESC";
    const auto tagged = [](const char* local, const char* device) {
        std::string v;
        if (device) v += variable("PHYS/TAG_DESC", inValue(display(device)));
        if (local) v += variable("~/Tag", inValue(display(local)));
        return v;
    };
    const auto slave = [](const char* a) { return std::string("<SlaveAddress slaveAddress=\"") + a + "\"/>"; };
    constexpr const char* kNothing = "The parameter document changes nothing";
    const struct {
        const char* what;
        const char* level;
        std::string variables;
        std::string bus;
        bool taken;
        const char* tagAfter;
        int addressAfter;
        const char* said;  // a part of what the frame is told, "" for nothing
    } cases[] = {
        {"~/Tag alone", "planningEngineer", tagged("NEW", nullptr), "", true, "NEW", 126, ""},
        {"the tag alone", "planningEngineer", tagged(nullptr, "NEW"), "", true, "NEW", 126, ""},
        {"both with one value", "planningEngineer", tagged("NEW", "NEW"), "", true, "NEW", 126, ""},
        {"an edit of the tag, ~/Tag as held", "planningEngineer", tagged("OLD", "NEW"), "", true, "NEW", 126, ""},
        {"an edit of ~/Tag, the tag as held", "planningEngineer", tagged("NEW", "OLD"), "", true, "NEW", 126, ""},
        {"both as held", "observer", tagged("OLD", "OLD"), "", true, "OLD", 126, kNothing},
        {"two edits that differ", "planningEngineer", tagged("ONE", "TWO"), "", false, "OLD", 126,
         "The parameter document gives 'PHYS/TAG_DESC' two different values (the second as '~/Tag'): nothing of it "
         "is taken"},
        {"~/Tag by a user below the tag's level", "operator", tagged("NEW", nullptr), "", false, "OLD", 126,
         "Parameter '~/Tag' not taken: not allowed"},
        {"~/Tag as held by any user", "observer", tagged("OLD", nullptr), "", true, "OLD", 126, kNothing},
        {"an edit of the address in BusInformation, ~/Address as held", "planningEngineer",
         variable("~/Address", inValue(display("126"))), slave("17"), true, "OLD", 17, ""},
        {"an edit of ~/Address, BusInformation as held", "planningEngineer",
         variable("~/Address", inValue(display("17"))), slave("126"), true, "OLD", 17, ""},
        {"the address alone in BusInformation", "planningEngineer", "", slave("18"), true, "OLD", 18, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(dtm->Config(user(c.level)));
        item(tag)->TransientValue(com::Variant("OLD"));
        item("~/Tag")->TransientValue(com::Variant("OLD"));
        item("~/Address")->TransientValue(com::Variant(int16_t{126}));
        frame->errors.clear();
        EXPECT_EQ(dtm->SetParameters("", parameterDocument(c.variables, c.bus)), c.taken);
        // A call answered True took what it says it took: both places hold the tag.
        EXPECT_EQ(value(tag), c.tagAfter);
        EXPECT_EQ(value("~/Tag"), c.tagAfter);
        EXPECT_EQ(item("~/Address")->TransientValue().toLong(), c.addressAfter);
        if (*c.said) {
            EXPECT_TRUE(contains(frame->errors, c.said)) << (frame->errors.empty() ? "" : frame->errors[0]);
        } else {
            EXPECT_EQ(frame->errors, std::vector<std::string>{});
        }
    }

    // The DTM's own document with only the bus address edited, as a frame sets an address.
    ASSERT_TRUE(dtm->Config(user("planningEngineer")));
    item("~/Address")->TransientValue(com::Variant(int16_t{126}));
    std::string own = dtm->GetParameters("");
    const std::string held = "slaveAddress=\"126\"";
    ASSERT_NE(own.find(held), std::string::npos);
    own.replace(own.find(held), held.size(), "slaveAddress=\"21\"");
    frame->errors.clear();
    EXPECT_TRUE(dtm->SetParameters("", own));
    EXPECT_EQ(item("~/Address")->TransientValue().toLong(), 21);
    EXPECT_EQ(frame->errors, std::vector<std::string>{});

    // A position's module is its selector and the set's configuration, before or after it: the
    // place that repeats what is held stands by the other's edit; two edits that differ refuse
    // the document naming both.
    const std::string part = QDV730DTM::kBusMasterConfigurationPart;
    const std::string fb = QDV730DTM::kSlaveBusParamSetFB;
    const std::string defaults = QDV730DTM::kDefaultSlaveBusParamSet;
    const std::array<int, 8> usual{4, 4, 4, 5, 4, 4, 4, 5};
    // The default set with the modules of selectors, both lengths counted.
    const auto setOf = [&](const std::array<int, 8>& selectors) {
        std::string cfg;
        for (const int s : selectors) cfg += QDV730DTM::kSlaveModules[s - 1].identifier;
        char lengths[2][5];
        std::snprintf(lengths[0], 5, "%04X", static_cast<unsigned>((56 + 4 + cfg.size() + 8) / 2));
        std::snprintf(lengths[1], 5, "%04X", static_cast<unsigned>(cfg.size() / 2 + 2));
        return lengths[0] + defaults.substr(4, 52) + lengths[1] + cfg + "00020002";
    };
    const auto hold = [&](const std::array<int, 8>& selectors) {
        com::Variant bytes;
        QDV730DTM::HexStrToByteArray(bytes, setOf(selectors));
        item(part)->TransientValue(bytes);
        item(QDV730DTM::kSlaveBusParamSetWholeString)->TransientValue(com::Variant(setOf(selectors)));
        for (int i = 1; i <= 8; ++i)
            item(fb + std::to_string(i))->TransientValue(com::Variant(static_cast<int16_t>(selectors[i - 1])));
    };
    ASSERT_EQ(setOf(usual), defaults);
    for (int position = 1; position <= 8; ++position) {
        const std::string selector = fb + std::to_string(position);
        const std::string usualSelector = std::to_string(usual[position - 1]);
        std::array<int, 8> edited = usual;
        edited[position - 1] = 1;
        const struct {
            const char* what;
            std::string set;
            std::string selector;
            bool taken;
            const char* said;  // "" for nothing
        } modules[] = {
            {"an edit of the set, the selector as held", setOf(edited), usualSelector, true, ""},
            {"an edit of the selector, the set as held", defaults, "1", true, ""},
            {"two edits that agree", setOf(edited), "1", true, ""},
            {"two edits that differ", setOf(edited), "2", false, "two different values"},
            {"both as held", defaults, usualSelector, true, kNothing},
        };
        for (const auto& c : modules)
            for (const bool selectorFirst : {true, false}) {
                SCOPED_TRACE(selector + ", " + c.what + (selectorFirst ? ", the selector first" : ", the set first"));
                hold(usual);
                const std::string given[] = {variable(selector, inValue(display(c.selector))),
                                             variable(part, inValue(display(c.set)))};
                frame->errors.clear();
                EXPECT_EQ(dtm->SetParameters(
                              "", parameterDocument(selectorFirst ? given[0] + given[1] : given[1] + given[0])),
                          c.taken);
                const bool edit = c.taken && std::string(c.said) != kNothing;
                EXPECT_EQ(QDV730DTM::ByteArrayToHexStr(item(part)->TransientValue()), edit ? setOf(edited) : defaults);
                EXPECT_EQ(value(selector), edit ? "1" : usualSelector);
                if (*c.said) {
                    EXPECT_TRUE(contains(frame->errors, c.said)) << (frame->errors.empty() ? "" : frame->errors[0]);
                } else {
                    EXPECT_EQ(frame->errors, std::vector<std::string>{});
                }
            }
    }
    // Both named: the position given directly, the set as the second place.
    hold(usual);
    frame->errors.clear();
    std::array<int, 8> edited = usual;
    edited[0] = 1;
    EXPECT_FALSE(dtm->SetParameters("", parameterDocument(variable(part, inValue(display(setOf(edited)))) +
                                                          variable(fb + "1", inValue(display("2"))))));
    EXPECT_EQ(frame->errors, std::vector<std::string>{"The parameter document gives '" + fb +
                                                      "1' two different values (the second as '" + part +
                                                      "'): nothing of it is taken"});
    // The set's two forms, its bytes and its hex text (which no user edits), are one thing in two
    // places too: the form that repeats what is held, or the edit, stands by the other's edit; two
    // edits that differ refuse the document naming both, in either order.
    const std::string text = QDV730DTM::kSlaveBusParamSetWholeString;
    std::array<int, 8> other = usual;
    other[1] = 1;
    const struct {
        const char* what;
        std::string bytes, text;
        std::string after;              // the set held after it
        std::vector<std::string> said;  // the parts of the one message said; none: nothing said
    } forms[] = {
        {"an edit of the bytes, the text as held", setOf(edited), defaults, setOf(edited), {}},
        {"an edit of the text, the bytes as held",
         defaults,
         setOf(edited),
         defaults,
         {"Parameter '" + text + "' not taken: not allowed"}},
        {"two edits that agree", setOf(edited), setOf(edited), setOf(edited), {}},
        {"two edits that differ",
         setOf(edited),
         setOf(other),
         defaults,
         {"two different values", "'" + part + "'", "'" + text + "'", "nothing of it is taken"}},
    };
    for (const auto& c : forms)
        for (const bool bytesFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (bytesFirst ? ", the bytes first" : ", the text first"));
            hold(usual);
            const std::string given[] = {variable(part, inValue(display(c.bytes))),
                                         variable(text, inValue(display(c.text)))};
            frame->errors.clear();
            EXPECT_EQ(dtm->SetParameters("", parameterDocument(bytesFirst ? given[0] + given[1] : given[1] + given[0])),
                      c.said.empty());
            EXPECT_EQ(QDV730DTM::ByteArrayToHexStr(item(part)->TransientValue()), c.after);
            EXPECT_EQ(value(text), c.after);
            ASSERT_EQ(frame->errors.size(), c.said.empty() ? 0u : 1u);
            for (const std::string& said : c.said)
                EXPECT_NE(frame->errors[0].find(said), std::string::npos) << frame->errors[0];
        }
    // The DTM's own document with one position edited: the set, its hex text and the other
    // positions repeat what is held, the edit is taken.
    hold(usual);
    std::string whole = dtm->GetParameters("");
    const std::string fb1 = "name=\"" + fb + "1\"";
    const std::string four = "string=\"4\"";
    const size_t at = whole.find(four, whole.find(fb1));
    ASSERT_NE(at, std::string::npos);
    whole.replace(at, four.size(), "string=\"1\"");
    frame->errors.clear();
    EXPECT_TRUE(dtm->SetParameters("", whole));
    EXPECT_EQ(frame->errors, std::vector<std::string>{});
    EXPECT_EQ(value(fb + "1"), "1");
    EXPECT_EQ(QDV730DTM::ByteArrayToHexStr(item(part)->TransientValue()), setOf(edited));
}

// A short name that several parameters end in names none of them; a group whose name is a path
// of the device gives its variables' names their place.
TEST_F(OtherFrameDocumentsTest, AShortNameMeansOneParameterOrIsRefused) {
    const std::string damping = "FUNC/7/AI/PV_FTIME";
    item(damping)->TransientValue(com::Variant(1.0f));
    item("FUNC/1/AI/PV_FTIME")->TransientValue(com::Variant(1.0f));
    frame->errors.clear();
    EXPECT_TRUE(
        dtm->SetParameters("", parameterDocument("<fdt:DtmVariables name=\"FUNC/7/AI\">" +
                                                 variable("PV_FTIME", inValue(display("4"))) + "</fdt:DtmVariables>")));
    EXPECT_EQ(value(damping), "4");
    EXPECT_EQ(value("FUNC/1/AI/PV_FTIME"), "1");
    const std::string before = value("PHYS/TAG_DESC");
    // Every block's, the physical and the transducer block's among them.
    const auto endingIn = [&](const std::string& tail) {
        int n = 0;
        for (const auto& e : dtm->Context()->Parameters()->Elements()) n += e->Name().ends_with(tail);
        return std::to_string(n);
    };
    ASSERT_EQ(endingIn("/TAG_DESC"), "10");
    EXPECT_FALSE(dtm->SetParameters("", parameterDocument(variable("TAG_DESC", inValue(display("T"))) +
                                                          variable("AI/PV_FTIME", inValue(display("5"))))));
    EXPECT_EQ(frame->errors,
              (std::vector<std::string>{
                  "Parameter 'TAG_DESC' not taken: the name matches 10 parameters; give the full path of the one meant",
                  "Parameter 'AI/PV_FTIME' not taken: the name matches " + endingIn("/AI/PV_FTIME") +
                      " parameters; give the full path of the one meant"}));
    EXPECT_EQ(value("PHYS/TAG_DESC"), before);
    EXPECT_EQ(value(damping), "4");
}

// A value that cannot be taken whole leaves no trace: the call answers False naming the
// parameter, the parameter keeps its value, and nothing later reports an error.
TEST_F(OtherFrameDocumentsTest, AValueTheDeviceRulesCannotTakeLeavesTheParameterAsItWas) {
    const std::string part = "~/BusMasterConfigurationPart";
    const com::Variant was = item(part)->TransientValue();
    frame->errors.clear();
    EXPECT_FALSE(dtm->SetParameters("", oneVariable(part, "<fdt:Display string=\"\"/>")));
    ASSERT_EQ(frame->errors.size(), 1u) << frame->errors[0];
    EXPECT_TRUE(frame->errors[0].starts_with("Parameter '" + part + "' not taken: ")) << frame->errors[0];
    EXPECT_TRUE(item(part)->TransientValue().same(was));
    frame->errors.clear();
    dtm->GetParameters("");
    dtm->Context()->Parameters()->BeginUpdate();
    dtm->Context()->Parameters()->EndUpdate();
    EXPECT_EQ(frame->errors, std::vector<std::string>{});
}

TEST_F(OtherFrameDocumentsTest, ChannelDocumentsAreReadByNamespace) {
    std::string id;
    const auto channel = firstChannel(id);
    ASSERT_TRUE(channel);
    const std::string protocol = QDV730DTM::kProfibusDPV1ProtocolId;
    struct Case {
        const char* name;
        std::string document;
        bool ok;
    };
    const std::string types = std::string(" xmlns:t=\"") + kTypes + "\"";
    const Case cases[] = {
        {"other prefixes",
         "<c:FDT xmlns:c=\"" + std::string(kChannelSchema) + "\"" + types + "><c:FDTChannel frameApplicationTag=\"" +
             "FRAME-1\" t:id=\"" + id +
             "\"><c:DpV1Address index=\"26\" slotNumber=\"1\" api=\"0\"/></c:FDTChannel></c:FDT>",
         true},
        {"the schema as default namespace of an inner element, blanks between",
         "<c:FDT xmlns:c=\"" + std::string(kChannelSchema) + "\"" + types + ">\n  <FDTChannel xmlns=\"" +
             kChannelSchema + "\"\n t:id=\"" + id + "\" frameApplicationTag=\"FRAME-2\">\n    <DpV1Address api=\"0\" " +
             "slotNumber=\"1\" index=\"26\"/>\n  </FDTChannel>\n</c:FDT>",
         true},
        {"a root in a foreign namespace",
         "<FDT xmlns=\"urn:other\"" + types + "><FDTChannel t:id=\"" + id + "\" frameApplicationTag=\"X\"/></FDT>",
         false},
        {"nested too deep",
         "<FDT xmlns=\"" + std::string(kChannelSchema) + "\"" + types + "><FDTChannel t:id=\"" + id + "\">" +
             nested(300) + "</FDTChannel></FDT>",
         false},
    };
    std::string tag = "";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(channel->SetChannelParameters("", protocol, c.document), c.ok);
        const std::string now = channel->GetChannelParameters("", protocol);
        if (c.ok) tag = c.document.find("FRAME-1") != std::string::npos ? "FRAME-1" : "FRAME-2";
        EXPECT_NE(now.find("frameApplicationTag=\"" + tag + "\""), std::string::npos) << now;
    }
}

// A project whose stored channel cannot be read is a damaged file naming the channel.
TEST_F(OtherFrameDocumentsTest, AProjectWithAnUnreadableChannelDoesNotLoad) {
    auto bag = std::make_shared<com::PropertyBag>();
    std::vector<com::Variant> args{com::Variant(com::ObjectPtr(bag))};
    com::invoke(dtm, "WriteProperties", args);
    bag->WriteProperty("Channel1",
                       com::Variant("<FDT xmlns=\"" + std::string(kChannelSchema) + "\">" + nested(200000) + "</FDT>"));
    dtm = QDV730DTM::DTMMain::Create();
    ASSERT_TRUE(dtm->Environment("PA_FT_101", frame));
    try {
        com::invoke(dtm, "ReadProperties", args);
        ADD_FAILURE() << "the project loaded";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.number(), com::err::BadFileFormat);
        EXPECT_NE(e.description().find("The project file is damaged: the parameters of channel "), std::string::npos)
            << e.description();
    }
}

TEST(OtherFrameDocuments, FunctionCallsAreReadByNamespace) {
    struct Case {
        const char* name;
        const char* document;
        int32_t functionId;  // 0: refused
    };
    const Case cases[] = {
        {"other prefixes",
         R"(<c:FDT xmlns:c="x-schema:DTMFunctionCallSchema.xml" xmlns:f="x-schema:DTMFunctionsSchema.xml">)"
         R"(<c:FDTFunctionCall f:functionId="10"/></c:FDT>)",
         10},
        {"default namespace inside, attributes reordered",
         "<FDT xmlns:fn=\"x-schema:DTMFunctionsSchema.xml\">\n  <FDTFunctionCall selector=\"3\" "
         "xmlns=\"x-schema:DTMFunctionCallSchema.xml\"\n fn:functionId=\"31\"/>\n</FDT>",
         31},
        {"functionId in no namespace is not the functions schema's",
         R"(<FDT xmlns="x-schema:DTMFunctionCallSchema.xml"><FDTFunctionCall functionId="10"/></FDT>)", 0},
        {"a root in a foreign namespace",
         R"(<FDT xmlns="urn:other" xmlns:f="x-schema:DTMFunctionsSchema.xml"><FDTFunctionCall f:functionId="10"/></FDT>)",
         0},
    };
    for (const auto& c : cases) {
        PXKRT02::FunctionCall call;
        EXPECT_EQ(call.Parse(c.document, nullptr), c.functionId != 0) << c.name;
        if (c.functionId) {
            EXPECT_EQ(call.FunctionId(), c.functionId) << c.name;
        }
    }
    std::string deep = "<FDT xmlns=\"x-schema:DTMFunctionCallSchema.xml\">" + nested(300) + "</FDT>";
    EXPECT_FALSE(PXKRT02::FunctionCall().Parse(deep, nullptr));
}

TEST_F(OtherFrameDocumentsTest, UserInformationIsReadByNamespaceWithTheRoleFlags) {
    using namespace PXKRT02::userlevel;
    struct Case {
        const char* name;
        const char* document;
        int32_t level;  // -1: refused
    };
    const Case cases[] = {
        {"the printed shape",
         R"(<FDT xmlns="x-schema:FDTUserInformationSchema.xml"><FDTUserInformation )"
         R"(projectName="P" userName="U" userLevel="maintenance"/></FDT>)",
         Maintenance},
        {"other prefix, flags reordered: oemService wins",
         "<u:FDT xmlns:u=\"x-schema:FDTUserInformationSchema.xml\">\n <u:FDTUserInformation oemService=\"1\" "
         "administrator=\"1\" userLevel=\"planningEngineer\" userName=\"U\" projectName=\"P\"/>\n</u:FDT>",
         OEMService},
        {"administrator",
         R"(<FDT><x:FDTUserInformation xmlns:x="x-schema:FDTUserInformationSchema.xml" )"
         R"(userLevel="planningEngineer" administrator="1" oemService="0"/></FDT>)",
         Administrator},
        {"flags off",
         R"(<FDT xmlns="x-schema:FDTUserInformationSchema.xml"><FDTUserInformation )"
         R"(userLevel="operator" administrator="0" oemService="0"/></FDT>)",
         Operator},
        {"the earlier shape", R"(<FDT><UserInformation userLevel="observer"/></FDT>)", Observer},
        {"a root in a foreign namespace",
         R"(<FDT xmlns="urn:other"><FDTUserInformation userLevel="maintenance"/></FDT>)", -1},
        {"an element in a foreign namespace",
         R"(<FDT xmlns:o="urn:other"><o:FDTUserInformation userLevel="maintenance"/></FDT>)", -1},
        // a level written as a qualified name is the data types' under any prefix, and no other
        {"a qualified level",
         R"(<FDT xmlns:t="x-schema:FDTDataTypesSchema.xml"><UserInformation userLevel="t:maintenance"/></FDT>)",
         Maintenance},
        {"a qualified level bound elsewhere",
         R"(<FDT xmlns:fdt="urn:other"><UserInformation userLevel="fdt:maintenance"/></FDT>)", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(dtm->Config(user("planningEngineer")));
        EXPECT_EQ(dtm->Config(c.document), c.level >= 0);
        EXPECT_EQ(dtm->Context()->User()->UserLevel(), c.level >= 0 ? c.level : PlanningEngineer);
    }
    EXPECT_FALSE(dtm->Config("<FDT>" + nested(300) + "</FDT>"));
}

TEST(OtherFrameDocuments, OperationPhaseIsReadByNamespace) {
    struct Case {
        const char* document;
        bool ok;
        const char* phase;
    };
    const Case cases[] = {
        {R"(<o:FDT xmlns:o="x-schema:FDTOperationPhaseSchema.xml"><o:OperationPhase phase="engineering"/></o:FDT>)",
         true, "engineering"},
        {"<FDT>\n <OperationPhase xmlns=\"x-schema:FDTOperationPhaseSchema.xml\" phase=\"commissioning\"/>\n</FDT>",
         true, "commissioning"},
        // the data types' element, under any prefix or as the default namespace
        {R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><fdt:OperationPhase phase="engineering"/></FDT>)", true,
         "engineering"},
        {R"(<FDT xmlns="x-schema:FDTOperationPhaseSchema.xml" xmlns:t="x-schema:FDTDataTypesSchema.xml">)"
         R"(<t:OperationPhase t:phase="commissioning"/></FDT>)",
         true, "commissioning"},
        {R"(<FDT><OperationPhase xmlns="x-schema:FDTDataTypesSchema.xml" phase="engineering"/></FDT>)", true,
         "engineering"},
        // names bound elsewhere are no phase: the document is read, the phase is none
        {R"(<FDT xmlns:fdt="urn:other"><fdt:OperationPhase phase="engineering"/></FDT>)", true, ""},
        {R"(<FDT xmlns:o="urn:other"><OperationPhase o:phase="engineering"/></FDT>)", true, ""},
        {R"(<FDT xmlns="urn:other"><OperationPhase phase="engineering"/></FDT>)", false, ""},
    };
    for (const auto& c : cases) {
        PXKRT02::OperationPhase phase;
        EXPECT_EQ(phase.Parse(c.document, nullptr), c.ok) << c.document;
        if (c.ok) {
            EXPECT_EQ(phase.Phase(), c.phase) << c.document;
        }
    }
    EXPECT_FALSE(PXKRT02::OperationPhase().Parse("<FDT>" + nested(300) + "</FDT>", nullptr));
}

}  // namespace
}  // namespace dtmmaintest
