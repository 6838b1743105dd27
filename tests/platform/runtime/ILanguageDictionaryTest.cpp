#include <gtest/gtest.h>

#include <chrono>
#include <string_view>
#include <vector>

#include "platform/com/Error.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/LanguageDictionary.h"
#include "tests/support/IXmlHelperDataFolder.h"

using namespace PXKRT02;

namespace {

const char* kDictionary = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<DTMDictionary>
  <language id="1033" name="English">
    <section name="keys">
      <entry key="help_button_text" text="Help"/>
      <entry key="title" text="Flow &amp; density &lt;QDV&gt;"/>
      <entry key="empty" text=""/>
      <entry key="nested" text="see $(help_button_text)"/>
    </section>
    <section name="parameters">
      <entry key="PHYS/TAG_DESC" label="Tag" description="Tag of the device" help="Free text"/>
    </section>
  </language>
  <language id="1031" name="Deutsch">
    <section name="keys">
      <entry key="help_button_text" text="Hilfe"/>
    </section>
  </language>
</DTMDictionary>)xml";

struct Dictionary : runtimetest::DataFolder {
    std::shared_ptr<ILanguageDictionary> dict = ctx->Dictionary();
    Dictionary() {
        write("DTMDictionary.xml", kDictionary);
        EXPECT_TRUE(dict->Load(ctx, "DTMDictionary"));
    }
    com::Variant text(const std::string& key) { return dict->GetValue("keys", key, "text"); }
};

}  // namespace

TEST(ILanguageDictionary, NothingLoadedAnswersNothing) {
    runtimetest::DataFolder f;
    auto dict = f.ctx->Dictionary();
    EXPECT_FALSE(dict->LoadedRoot());
    EXPECT_EQ(dict->LoadedDocument(), nullptr);
    EXPECT_TRUE(dict->GetValue("keys", "help_button_text", "text").isEmpty());
    EXPECT_FALSE(dict->SetLanguage(1033, true));
    EXPECT_FALSE(dict->Load(f.ctx, "DTMDictionary"));  // no file
    EXPECT_FALSE(dict->LoadedRoot());
}

TEST(ILanguageDictionary, LooksUpBySectionKeyAndAttribute) {
    Dictionary f;
    EXPECT_TRUE(f.dict->LoadedRoot());
    EXPECT_EQ(f.text("help_button_text").asString(), "Help");  // first language until switched
    EXPECT_EQ(f.text("title").asString(), "Flow & density <QDV>");
    // An entry with an empty text is a text; a missing key, section or attribute is Empty.
    EXPECT_TRUE(f.text("empty").isString());
    EXPECT_TRUE(f.text("no_such_key").isEmpty());
    EXPECT_TRUE(f.dict->GetValue("nosection", "title", "text").isEmpty());
    EXPECT_TRUE(f.dict->GetValue("keys", "title", "label").isEmpty());

    // A section object answers like its name.
    auto section = f.dict->GetSection("parameters");
    ASSERT_TRUE(section);
    EXPECT_EQ(f.dict->GetValue(section, "PHYS/TAG_DESC", "label").asString(), "Tag");
    xml::Node entry = f.dict->GetEntry("parameters", "PHYS/TAG_DESC");
    ASSERT_TRUE(entry);
    EXPECT_STREQ(entry.attribute("description").value(), "Tag of the device");
    EXPECT_FALSE(f.dict->GetEntry("parameters", "PHYS/NONE"));
    EXPECT_EQ(f.dict->GetSection("nosection"), nullptr);
}

TEST(ILanguageDictionary, SetLanguageTakesBothShapesAndBothIdForms) {
    Dictionary f;
    struct Case {
        int32_t id;
        bool ok;
        const char* help;  // text afterwards
    };
    const Case cases[] = {
        {1031, true, "Hilfe"},   // exact locale id
        {9, true, "Help"},       // primary id of English
        {7, true, "Hilfe"},      // primary id of German
        {2055, true, "Hilfe"},   // another German locale falls to its language
        {1036, false, "Hilfe"},  // French: refused, language unchanged
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f.dict->SetLanguage(c.id, true), c.ok) << c.id;
        EXPECT_EQ(f.text("help_button_text").asString(), c.help) << c.id;
    }
    bool ok = false;
    f.dict->SetLanguage(1033, 0, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(f.dict->Language(), 1033);
    f.dict->SetLanguage(1049, 0, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(f.dict->Language(), 1033);
    // A key only one language has is missing in the other.
    f.dict->SetLanguage(1031, true);
    EXPECT_TRUE(f.text("title").isEmpty());
}

TEST(ILanguageDictionary, MalformedDictionaryIsRefusedAndTheOldOneStays) {
    Dictionary f;
    f.dict->SetLanguage(1031, true);
    auto section = f.dict->GetSection("keys");
    const char* bad[] = {
        "<DTMDictionary><language id='1033'>",                // not well formed
        "<Other><language id='1033'/></Other>",               // wrong root
        "<DTMDictionary><language id='x'/></DTMDictionary>",  // no usable language
        "<!DOCTYPE d [<!ENTITY e 'x'>]><DTMDictionary/>",     // document type refused
    };
    for (const char* text : bad) {
        f.write("Broken.xml", text);
        EXPECT_FALSE(f.dict->Load(f.ctx, "Broken")) << text;
        EXPECT_EQ(f.text("help_button_text").asString(), "Hilfe") << text;
    }
    // Only plain file names below the data folder are loaded.
    EXPECT_THROW(f.dict->Load(f.ctx, "../DTMDictionary"), com::Error);
    // A reload keeps the language in force and sections taken before stay readable.
    EXPECT_TRUE(f.dict->Load(f.ctx, "DTMDictionary"));
    EXPECT_EQ(f.dict->Language(), 1031);
    EXPECT_EQ(f.dict->GetValue(section, "help_button_text", "text").asString(), "Hilfe");
}

TEST(ILanguageDictionary, InstancesShareAFileUntilItsTextChanges) {
    runtimetest::DataFolder f;
    const std::string path = (f.dir / "DTMDictionary.xml").string();
    const auto help = [](const LanguageDictionary& d) {
        return d.GetValue("keys", "help_button_text", "text").toString();
    };
    f.write("DTMDictionary.xml", kDictionary);
    auto first = std::make_shared<LanguageDictionary>();
    auto second = std::make_shared<LanguageDictionary>();
    ASSERT_TRUE(first->LoadFile(path));
    ASSERT_TRUE(second->LoadFile(path));
    EXPECT_EQ(first->LoadedDocument(), second->LoadedDocument());
    // One language switched is the other's own business.
    ASSERT_TRUE(first->SetLanguage(1031, true));
    EXPECT_EQ(help(*first), "Hilfe");
    EXPECT_EQ(help(*second), "Help");

    // The same path and size with another text is read anew; an earlier load keeps its text.
    std::string changed = kDictionary;
    changed.replace(changed.find("Hilfe"), 5, "Hilf!");
    f.write("DTMDictionary.xml", changed);
    auto third = std::make_shared<LanguageDictionary>();
    ASSERT_TRUE(third->LoadFile(path));
    ASSERT_TRUE(third->SetLanguage(1031, true));
    EXPECT_EQ(help(*third), "Hilf!");
    EXPECT_EQ(help(*first), "Hilfe");
}

TEST(ILanguageDictionary, TranslateTextReplacesReferencesInsideTheDocument) {
    Dictionary f;
    std::string doc =
        R"xml(<FDT><Info title="$(title)" other="$(missing) and $(help_button_text)">$(nested)</Info></FDT>)xml";
    ASSERT_TRUE(f.dict->TranslateText(f.ctx, doc, "keys", "text"));
    xml::Document parsed;
    ASSERT_TRUE(xml::loadText(parsed, doc)) << doc;  // special characters come out escaped
    xml::Node info = parsed.document_element().child("Info");
    EXPECT_STREQ(info.attribute("title").value(), "Flow & density <QDV>");
    EXPECT_STREQ(info.attribute("other").value(), "$(missing) and Help");
    EXPECT_STREQ(info.text().get(), "see $(help_button_text)");  // inserted text is not scanned again

    std::string broken = "<FDT><a>$(title)</FDT>";
    EXPECT_FALSE(f.dict->TranslateText(f.ctx, broken, "keys", "text"));
    EXPECT_EQ(broken, "<FDT><a>$(title)</FDT>");
}

TEST(ILanguageDictionary, FullSizeDictionaryLoadsAndLooksUpQuickly) {
    runtimetest::DataFolder f;
    std::string text = "<DTMDictionary>";
    for (int lang : {1033, 1031}) {
        text += "<language id='" + std::to_string(lang) + "'><section name='parameters'>";
        for (int i = 0; i < 1200; ++i)
            text += "<entry key='FUNC/i/AI/P" + std::to_string(i) + "' label='L" + std::to_string(i) +
                    "' description='D' help='H'/>";
        text += "</section></language>";
    }
    f.write("DTMDictionary.xml", text + "</DTMDictionary>");
    auto dict = f.ctx->Dictionary();
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(dict->Load(f.ctx, "DTMDictionary"));
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 1200; ++i)
            ASSERT_EQ(dict->GetValue("parameters", "FUNC/i/AI/P" + std::to_string(i), "label").asString(),
                      "L" + std::to_string(i));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(ILanguageDictionary, EverySectionEntryCarriesTheAttributesAskedOrNot) {
    LanguageDictionary dict;
    ASSERT_TRUE(dict.LoadText(R"(<DTMDictionary><language id="1033">
        <section name="full"><entry key="A" label="a" help=""/><entry key="B" help="b" label="b"/></section>
        <section name="gap"><entry key="A" label="a" help="a"/><entry key="B" label="b"/></section>
        <section name="again"><entry key="A" label="a" help="a"/><entry key="A" label="second"/></section>
        <section name="none"/>
      </language></DTMDictionary>)"));
    struct Case {
        const char* section;
        std::vector<std::string_view> attributes;
        bool every;
    };
    for (const auto& c : {
             Case{"full", {"label", "help"}, true},
             Case{"full", {"label", "lab"}, false},  // a name is matched whole
             Case{"full", {"labels"}, false},
             Case{"gap", {"label"}, true},
             Case{"gap", {"label", "help"}, false},
             Case{"gap", {"label", "help"}, false},  // asked again: the answer kept
             Case{"again", {"help"}, true},          // only the first entry of a key counts
             Case{"none", {"label"}, true},
             Case{"full", {}, true},
         }) {
        auto section = dict.GetSection(c.section);
        ASSERT_TRUE(section) << c.section;
        EXPECT_EQ(section->EveryEntryHas(c.attributes), c.every) << c.section << " " << c.attributes.size();
    }
}
