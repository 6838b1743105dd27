#pragma once
// The language dictionary, loaded from an XML file of ours:
//
//   <DTMDictionary>
//     <language id="1033" name="English">
//       <section name="keys">
//         <entry key="help_button_text" text="Help"/>
//       </section>
//       <section name="parameters">
//         <entry key="PHYS/TAG_DESC" label="..." description="..." help="..." valueList="1:On|2:Off"/>
//       </section>
//     </language>
//     <language id="1031" name="Deutsch"> ... </language>
//   </DTMDictionary>
//
// An entry carries whatever attributes its users read (text, label, description, help,
// valueList, valueLists, iconList, cmdErrList ...). The first language, section or key of a
// name counts; a language without a whole-number id is skipped. Until SetLanguage the first
// language is current. Sections and keys are hashed per language.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/ILanguageDictionary.h"

namespace PXKRT02 {

class LanguageDictionary : public ILanguageDictionary {
  public:
    bool Load(const IDTMContextPtr& context, const std::string& name) override;
    xml::Node LoadedRoot() const override;
    std::shared_ptr<const xml::Document> LoadedDocument() const override;
    bool SetLanguage(int32_t languageId, bool option) override;
    void SetLanguage(int32_t languageId, int32_t option, bool& ok) override;
    int32_t Language() const override;
    std::shared_ptr<IDictionarySection> GetSection(const std::string& name) const override;
    xml::Node GetEntry(const com::Variant& section, const std::string& key) const override;
    com::Variant GetValue(const com::Variant& section, const std::string& key,
                          const std::string& attribute) const override;
    bool TranslateText(const IDTMContextPtr& context, std::string& document, const std::string& section,
                       const std::string& attribute) const override;
    std::string typeName() const override { return "LanguageDictionary"; }

    // Loads a file or a text directly; a failure keeps the dictionary loaded before.
    bool LoadFile(const std::string& path);
    bool LoadText(std::string_view text);
    // The ids of the loaded languages, in file order.
    std::vector<int32_t> Languages() const;

    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    template <class T>
    using StringMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;

  private:
    struct LanguageData {
        int32_t id = 0;
        StringMap<std::shared_ptr<IDictionarySection>> sections;
    };
    // A loaded dictionary: read-only once built, so instances that load the same text share it.
    struct Loaded {
        std::shared_ptr<const xml::Document> doc;
        std::vector<LanguageData> languages;
    };
    struct Cache;
    static Cache& cache();
    static const bool cacheNamed_;  // in the process's caches
    static std::shared_ptr<const Loaded> parse(std::string_view text);
    bool take(std::shared_ptr<const Loaded> loaded);
    const std::vector<LanguageData>& languages() const;
    std::shared_ptr<IDictionarySection> sectionOf(const com::Variant& section) const;

    std::shared_ptr<const Loaded> loaded_;
    size_t current_ = 0;
};

}  // namespace PXKRT02
