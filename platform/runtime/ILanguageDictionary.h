#pragma once
// The language dictionary: texts of every language the DTM speaks, by section, key and
// attribute. Only the current language is visible to lookups.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/com/Object.h"
#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"
#include "platform/xml/Document.h"
#include "platform/xml/Namespaces.h"

namespace PXKRT02 {

// The text of an entry's attribute; nullopt when the entry (or an empty node) has none. Every
// reader of an entry reads it here: the dictionary is our own file, its attributes in no namespace.
inline std::optional<std::string_view> EntryAttribute(const xml::Node& entry, const char* attribute) {
    return xml::attribute(entry, "", attribute);
}
// The same for several attributes in one walk: found[k] for attributes[k].
inline void EntryAttributes(const xml::Node& entry, std::span<const std::string_view> attributes,
                            std::span<std::optional<std::string_view>> found) {
    xml::attributes(entry, "", attributes, found);
}

// One section of the current language, as GetSection hands it out. It keeps its document
// alive, so it stays usable after a reload.
struct IDictionarySection : virtual com::Object {
    virtual const std::string& Name() const = 0;
    // The entry element of key; an empty node when the section has none.
    virtual xml::Node Entry(const std::string& key) const = 0;
    // True when every entry (the one that counts of each key) carries all these attributes.
    virtual bool EveryEntryHas(std::span<const std::string_view> attributes) const = 0;
};

struct ILanguageDictionary : virtual com::Object {
    // Loads DataPath & name & ".xml" (DataPath of the context's XML helper). A failed load keeps
    // the dictionary loaded before. name must be a plain file name.
    virtual bool Load(const IDTMContextPtr& context, const std::string& name) = 0;
    // The root element of the loaded dictionary; an empty node while none is loaded.
    virtual xml::Node LoadedRoot() const = 0;
    // The loaded document; nullptr while none is loaded.
    virtual std::shared_ptr<const xml::Document> LoadedDocument() const = 0;

    // Both call shapes switch to the language languageId: a full locale id or a primary language
    // id (lcid And &H3FF). An exact id wins, else the first language of the same primary id.
    // The option is accepted and has no effect. False (language unchanged) when the dictionary
    // holds no such language or nothing is loaded.
    virtual bool SetLanguage(int32_t languageId, bool option) = 0;
    virtual void SetLanguage(int32_t languageId, int32_t option, bool& ok) = 0;
    // The current language id; 0 while nothing is loaded.
    virtual int32_t Language() const = 0;

    // The section of the current language; nullptr when it has none.
    virtual std::shared_ptr<IDictionarySection> GetSection(const std::string& name) const = 0;
    // section holds a section name (String) or a section object. The entry element, or an
    // empty node when there is no such section or key.
    virtual xml::Node GetEntry(const com::Variant& section, const std::string& key) const = 0;
    // The attribute's text as a String; Empty when the section, the key or the attribute is
    // missing.
    virtual com::Variant GetValue(const com::Variant& section, const std::string& key,
                                  const std::string& attribute) const = 0;
    // Replaces every "$(key)" in the attribute values and texts of the XML document by the
    // attribute of key in section; references to missing keys stay as written, inserted texts
    // are not scanned again. False (document unchanged) when the document does not parse or no
    // dictionary is loaded.
    virtual bool TranslateText(const IDTMContextPtr& context, std::string& document, const std::string& section,
                               const std::string& attribute) const = 0;
};

}  // namespace PXKRT02
