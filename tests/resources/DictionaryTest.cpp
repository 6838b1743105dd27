// The installed dictionary against the real model and the real sources: every element has its
// texts in both languages, every key the code asks for exists, and binding survives switching.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/LangTexts.h"
#include "datamodel/TextBinding.h"
#include "datamodel/clsPROFIBUSProfil3Units.h"
#include "platform/xml/Node.h"
#include "tests/support/ResourcesFixture.h"
#include "tests/support/WrittenXml.h"

namespace resourcestest {
namespace {

using QDV730DTM::clsDataElement;

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The "keys" keys the code and the installed data ask for. Sources are scanned where they lie,
// so a key added to the code is checked without touching this test.
std::set<std::string> KeysUsed() {
    static const std::regex kSourcePatterns[] = {
        std::regex(R"(GetLangText\s*\([^,()]*,\s*"([^"]+)\")"),
        std::regex(R"(tellUser\s*\([^,()]*,\s*"([^"]+)\")"),
        std::regex(R"((?:^|[^:\w])(?:Question|LangText)\s*\(\s*"([^"]+)\")"),
        std::regex(R"re(GetValue\s*\(\s*(?:com::Variant\s*\(\s*)?"keys"\s*\)?\s*,\s*"([^"]+)")re"),
        std::regex(R"(\$\(([A-Za-z0-9_]+)\))"),
    };
    static const std::regex kDataPatterns[] = {
        std::regex(R"(\$\(([A-Za-z0-9_]+)\))"),
        std::regex(R"(textKey="([^"]+)\")"),
    };
    std::set<std::string> keys;
    auto scan = [&](const std::string& source, const auto& patterns) {
        // Comments name keys as examples; only code counts.
        std::string text;
        std::istringstream lines(source);
        for (std::string line; std::getline(lines, line);) {
            const size_t first = line.find_first_not_of(" \t");
            if (first != std::string::npos &&
                (line[first] == '*' || line.compare(first, 2, "//") == 0 || line.compare(first, 2, "/*") == 0))
                continue;
            text += line + "\n";
        }
        for (const auto& re : patterns)
            for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) keys.insert((*it)[1]);
    };
    for (const char* dir : {"core", "dtm", "datamodel", "dictionary", "pages", "server"}) {
        const auto root = SourceFolder() / dir;
        if (!std::filesystem::exists(root)) continue;
        for (const auto& f : std::filesystem::recursive_directory_iterator(root)) {
            const auto ext = f.path().extension();
            if (ext == ".cpp" || ext == ".h") scan(readFile(f.path()), kSourcePatterns);
        }
    }
    for (const auto& f : std::filesystem::directory_iterator(InstalledFolder() / "XMLData"))
        if (f.path().filename() != "DTMDictionary.xml")
            scan(std::regex_replace(readFile(f.path()), std::regex("<!--[^]*?-->"), ""), kDataPatterns);
    return keys;
}

TEST_F(InstalledDtm, EveryElementOfTheModelHasLabelDescriptionAndHelpInBothLanguages) {
    const auto elements = context()->Parameters()->Elements();
    // The whole model, not a first cut of it: one element of every builder.
    for (const char* path : {"~/DataStatus", "DEVICE_DIR/Comp_List_Dir_Entries/Slot_index_FB8", "PHYS/BLK_OBJ/Class",
                             "PHYS/MANU/_display/velocity_unit", "TRANS/1/FlowCori/TEMPERATURE_HI_LIMIT",
                             "TRANS/1/FlowCori/MANU/VIEW_M3/SOLUTE_unit", "~/ZERO_POINT_ADJUST",
                             "FUNC/7/AI/VIEW1/OUT_StatusQuality", "FUNC/8/TOT/VIEW1/TOTAL_StatusQuality"})
        EXPECT_NE(element(path), nullptr) << path;

    for (const int32_t language : {kEnglish, kGerman}) {
        ASSERT_TRUE(dictionary()->SetLanguage(language, true));
        std::vector<std::string> missing;
        for (const auto& p : elements) {
            const auto e = std::dynamic_pointer_cast<clsDataElement>(p);
            ASSERT_NE(e, nullptr);
            const std::string key = QDV730DTM::LookupKey(*e);
            xml::Node entry = dictionary()->GetEntry(com::Variant("parameters_manu_spec"), key);
            if (!entry) entry = dictionary()->GetEntry(com::Variant("parameters"), key);
            for (const char* attribute : {"label", "description", "help"})
                if (!entry || testsupport::attribute(entry, attribute).value_or("").empty())
                    missing.push_back(key + " " + attribute);
        }
        EXPECT_TRUE(missing.empty()) << language << ": " << missing.size() << " missing, first "
                                     << (missing.empty() ? "" : missing.front());
    }
}

TEST_F(InstalledDtm, EveryKeyTheCodeAsksForHasATextInBothLanguages) {
    const auto keys = KeysUsed();
    // The scan itself works: it finds keys of the core services, the builders and the data files.
    for (const char* known : {"devtype_not_supported", "devicetype_expected", "error_help_file_not_found",
                              "acknowledge_reset", "error_at_connect", "key_QDV730", "function_About", "doc_title"})
        EXPECT_TRUE(keys.contains(known)) << known;

    for (const int32_t language : {kEnglish, kGerman}) {
        ASSERT_TRUE(dictionary()->SetLanguage(language, true));
        for (const auto& key : keys) {
            EXPECT_FALSE(keyText(key).empty()) << language << " " << key;
            // The data files' references are expanded one level only.
            EXPECT_EQ(keyText(key).find("$("), std::string::npos) << language << " " << key;
        }
        // References inside the dictionary's own texts resolve too.
        auto section = dictionary()->GetSection("keys");
        ASSERT_NE(section, nullptr);
        for (pugi::xpath_node found : dictionary()->LoadedRoot().select_nodes(
                 ("language[@id='" + std::to_string(language) + "']/section[@name='keys']/entry").c_str())) {
            const xml::Node entry = found.node();
            EXPECT_EQ(QDV730DTM::ReplaceTextVariables(entry.attribute("text").value(), context(), section).find("$("),
                      std::string::npos)
                << entry.attribute("key").value();
        }
    }
}

TEST_F(InstalledDtm, MessagesFitWhereTheCodePutsThem) {
    for (const int32_t language : {kEnglish, kGerman}) {
        ASSERT_TRUE(dictionary()->SetLanguage(language, true));
        // The device check asks a question whose Yes ends the connection.
        EXPECT_EQ(keyText("devicetype_expected").back(), '?') << language;
        for (const char* key : {"devtype_not_supported", "devicetype_not_supported", "devicetype_expected"})
            EXPECT_NE(keyText(key).find("%2"), std::string::npos) << key;
        EXPECT_NE(keyText("acknowledge_reset").find("%1"), std::string::npos);
        // The product text becomes the 32-character descriptor of a new device.
        const std::string product = keyText("key_QDV730");
        EXPECT_LE(std::count_if(product.begin(), product.end(), [](char c) { return (c & 0xC0) != 0x80; }), 32);
    }
}

// Binding through the data model in both languages, switched twice and back: the texts follow,
// derived lists are rebuilt the same way each time, and no switch fails.
TEST_F(InstalledDtm, SwitchingTheLanguageTwiceAndBackRebindsEveryText) {
    struct Snapshot {
        std::string outLabel, diagnosis, unitTot, channelList, outUnitList, unit902;
        bool operator==(const Snapshot&) const = default;
    };
    auto snapshot = [&] {
        return Snapshot{element("FUNC/5/AI/OUT/Value")->Label(),
                        element("PHYS/DIAGNOSIS")->ValueList(),
                        element("FUNC/4/TOT/UNIT_TOT")->ValueList(),
                        element("FUNC/2/AI/CHANNEL")->ValueList(),
                        element("FUNC/1/AI/OUT_SCALE/Unit")->ValueList(),
                        model()->PROFIBUSProfil3Units()->PROFIBUSProfil3UnitString(902)};
    };
    auto switchTo = [&](int32_t language) {
        model()->SetLanguage(context(), language);
        EXPECT_TRUE(frame->errors.empty()) << frame->errors.front();
        EXPECT_EQ(model()->LanguageId(), language & 0x3FF);
        return snapshot();
    };

    // A mask as the device reports it: the diagnosis list keeps the bits it selects.
    element("PHYS/DIAGNOSIS_MASK")->TransientValue(element("PHYS/DIAGNOSIS_MASK")->InitialValue());
    const Snapshot english = switchTo(kEnglish);
    const Snapshot german = switchTo(kGerman);
    EXPECT_EQ(english.outLabel, "Output value");
    EXPECT_EQ(german.outLabel, "Ausgangswert");
    EXPECT_EQ(english.unit902, "days");
    EXPECT_EQ(german.unit902, "Tage");
    // The diagnosis list keeps only the bits the mask selects (warm start yes, motor temperature no).
    EXPECT_NE(german.diagnosis.find("11:Warmstart"), std::string::npos) << german.diagnosis;
    EXPECT_EQ(german.diagnosis.find("Motortemperatur"), std::string::npos);
    // Totalizer 4 totals mass: its unit list is the mass list.
    EXPECT_NE(english.unitTot.find("1088:kg"), std::string::npos);
    EXPECT_EQ(english.unitTot.find("1034:"), std::string::npos);
    EXPECT_NE(german.channelList.find("281:Dichte"), std::string::npos);
    EXPECT_EQ(element("FUNC/1/AI/OUT_SCALE/Unit")->ValueList().find("|1995:|"), std::string::npos);

    EXPECT_EQ(switchTo(kEnglish), english);
    EXPECT_EQ(switchTo(kGerman), german);
    EXPECT_EQ(switchTo(2055), german);  // Swiss German: the same primary language
    EXPECT_EQ(switchTo(kEnglish), english);
}

TEST_F(InstalledDtm, EveryUnitInUseHasTextAndHelpInBothLanguages) {
    const auto units = model()->PROFIBUSProfil3Units();
    for (const int32_t language : {kEnglish, kGerman}) {
        ASSERT_TRUE(dictionary()->SetLanguage(language, true));
        const auto section = dictionary()->GetSection("units");
        ASSERT_NE(section, nullptr);
        for (int32_t code = QDV730DTM::pp3MinConstUnitIdx; code <= QDV730DTM::pp3MaxUnitIdx; ++code) {
            const std::string helpKey = units->PROFIBUSProfil3UnitHelpKey(code);
            if (helpKey.empty()) continue;  // out of use, or the blocks' own texts
            if (code >= QDV730DTM::pp3MinUnitIdx) {
                EXPECT_TRUE(section->Entry("unit_" + std::to_string(code))) << code;
            }
            xml::Node help = section->Entry(helpKey);
            EXPECT_FALSE(testsupport::attribute(help, "text").value_or("").empty()) << language << " " << helpKey;
        }
    }
}

}  // namespace
}  // namespace resourcestest
