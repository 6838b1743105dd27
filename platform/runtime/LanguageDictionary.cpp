#include "platform/runtime/LanguageDictionary.h"

#include <algorithm>
#include <charconv>
#include <mutex>

#include "platform/com/ProcessCaches.h"
#include "platform/os/Files.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Namespaces.h"
#include "platform/xml/Node.h"

namespace PXKRT02 {

namespace {

class Section : public IDictionarySection {
  public:
    Section(std::string name, std::shared_ptr<const xml::Document> doc)
        : name_(std::move(name)), doc_(std::move(doc)) {}
    const std::string& Name() const override { return name_; }
    xml::Node Entry(const std::string& key) const override {
        auto it = entries_.find(key);
        return it == entries_.end() ? xml::Node() : it->second;
    }
    bool EveryEntryHas(std::span<const std::string_view> attributes) const override {
        if (attributes.empty()) return true;
        std::string asked;
        for (std::string_view a : attributes) asked.append(a).push_back('\n');
        // Asked once per switch: the answers are kept.
        const std::lock_guard lock(guard_);
        for (const auto& [names, has] : everyEntryHas_)
            if (names == asked) return has;
        std::vector<std::optional<std::string_view>> found(attributes.size());
        const bool has = std::all_of(entries_.begin(), entries_.end(), [&](const auto& entry) {
            EntryAttributes(entry.second, attributes, found);
            return std::all_of(found.begin(), found.end(), [](const auto& f) { return f.has_value(); });
        });
        everyEntryHas_.emplace_back(std::move(asked), has);
        return has;
    }
    std::string typeName() const override { return "DictionarySection"; }
    void reserve(size_t count) { entries_.reserve(count); }
    // The key is the entry's own attribute value, which lives as long as the document.
    void add(std::string_view key, xml::Node node) { entries_.emplace(key, node); }

  private:
    std::string name_;
    std::shared_ptr<const xml::Document> doc_;  // keeps the nodes and the keys alive
    std::unordered_map<std::string_view, xml::Node, LanguageDictionary::StringHash, std::equal_to<>> entries_;
    mutable std::mutex guard_;
    mutable std::vector<std::pair<std::string, bool>> everyEntryHas_;
};

bool parseId(std::string_view t, int32_t& id) {
    auto r = std::from_chars(t.data(), t.data() + t.size(), id);
    return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size() && id > 0;
}

}  // namespace

bool LanguageDictionary::Load(const IDTMContextPtr& context, const std::string& name) {
    return LoadFile(rtxml::dataFile(context, name));
}

// Every instance loads the same dictionary of some hundred kilobytes: the last text parsed is
// kept with its result, and a load of the very same bytes shares that result. A file that is
// still as it was when it was read (same stamp) is not read again.
struct LanguageDictionary::Cache {
    std::mutex guard;
    std::string text;
    std::shared_ptr<const Loaded> loaded;
    rtxml::FileStamp stamp;  // of the file text came from
};

LanguageDictionary::Cache& LanguageDictionary::cache() {
    static auto* c = new Cache;  // lives as long as the process
    return *c;
}

const bool LanguageDictionary::cacheNamed_ =
    com::RegisterProcessCache("language dictionary", "when a file or text of other content is loaded", [] {
        Cache& c = cache();
        std::lock_guard lock(c.guard);
        c.text.clear();
        c.loaded.reset();
        c.stamp = {};
    });

bool LanguageDictionary::LoadFile(const std::string& path) {
    Cache& c = cache();
    std::lock_guard lock(c.guard);
    const rtxml::FileStamp stamp = rtxml::FileStamp::of(path);
    if (c.loaded && stamp.valid && stamp == c.stamp) return take(c.loaded);
    std::string reading;
    if (!os::readFileInto(path, reading)) return false;
    if (!c.loaded || reading != c.text) {
        auto loaded = parse(reading);
        if (!loaded) return false;
        c.text = std::move(reading);
        c.loaded = std::move(loaded);
    }
    c.stamp = stamp;
    return take(c.loaded);
}

bool LanguageDictionary::LoadText(std::string_view text) {
    Cache& c = cache();
    std::lock_guard lock(c.guard);
    if (!c.loaded || c.text != text) {
        auto loaded = parse(text);
        if (!loaded) return false;
        c.text.assign(text);
        c.loaded = std::move(loaded);
        c.stamp = {};
    }
    return take(c.loaded);
}

std::shared_ptr<const LanguageDictionary::Loaded> LanguageDictionary::parse(std::string_view text) {
    auto owned = std::make_unique<xml::Document>();
    // Read at three levels (language, section, entry) and never walked further.
    if (!xml::loadTextReadAtFixedDepth(*owned, text)) return nullptr;
    std::shared_ptr<const xml::Document> doc(std::move(owned));
    // Our own file, in no namespace: the elements below keep the root's.
    const xml::Node root = xml::rootElement(*doc, "", "DTMDictionary");
    if (!root) return nullptr;

    auto loaded = std::make_shared<Loaded>();
    auto& languages = loaded->languages;
    for (const xml::Node& l : xml::childrenOfSameNamespace(root, "language")) {
        LanguageData lang;
        if (!parseId(xml::attribute(l, "", "id").value_or(""), lang.id)) continue;
        bool known = false;
        for (auto& other : languages) known = known || other.id == lang.id;
        if (known) continue;
        for (const xml::Node& s : xml::childrenOfSameNamespace(l, "section")) {
            std::string name(xml::attribute(s, "", "name").value_or(""));
            if (lang.sections.contains(name)) continue;
            auto section = std::make_shared<Section>(name, doc);
            size_t count = 0;
            for (xml::Node e = s.first_child(); e; e = e.next_sibling()) ++count;
            section->reserve(count);
            // The one look-up by plain name: thousands of entries, each taken by its plain name,
            // which in our own file (no entry declares a namespace) is its name in no namespace.
            // The vocabulary's look-up of children would look for declarations on each of them,
            // a cost every process pays at its load.
            for (xml::Node e : s.children("entry"))
                if (const auto key = EntryAttribute(e, "key")) section->add(*key, e);
            lang.sections.emplace(std::move(name), std::move(section));
        }
        languages.push_back(std::move(lang));
    }
    if (languages.empty()) return nullptr;
    loaded->doc = std::move(doc);
    return loaded;
}

bool LanguageDictionary::take(std::shared_ptr<const Loaded> loaded) {
    // Stay in the language in force when the new dictionary has it.
    const int32_t was = Language();
    current_ = 0;
    for (size_t i = 0; i < loaded->languages.size(); ++i)
        if (loaded->languages[i].id == was) current_ = i;
    loaded_ = std::move(loaded);
    return true;
}

const std::vector<LanguageDictionary::LanguageData>& LanguageDictionary::languages() const {
    static const std::vector<LanguageData> none;
    return loaded_ ? loaded_->languages : none;
}

std::shared_ptr<const xml::Document> LanguageDictionary::LoadedDocument() const {
    return loaded_ ? loaded_->doc : nullptr;
}

xml::Node LanguageDictionary::LoadedRoot() const { return loaded_ ? loaded_->doc->document_element() : xml::Node(); }

int32_t LanguageDictionary::Language() const {
    const auto& all = languages();
    return all.empty() ? 0 : all[current_].id;
}

std::vector<int32_t> LanguageDictionary::Languages() const {
    std::vector<int32_t> ids;
    for (auto& l : languages()) ids.push_back(l.id);
    return ids;
}

bool LanguageDictionary::SetLanguage(int32_t languageId, bool) {
    const auto& all = languages();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].id == languageId) {
            current_ = i;
            return true;
        }
    for (size_t i = 0; i < all.size(); ++i)
        if ((all[i].id & 0x3FF) == (languageId & 0x3FF)) {
            current_ = i;
            return true;
        }
    return false;
}

void LanguageDictionary::SetLanguage(int32_t languageId, int32_t, bool& ok) { ok = SetLanguage(languageId, true); }

std::shared_ptr<IDictionarySection> LanguageDictionary::GetSection(const std::string& name) const {
    const auto& all = languages();
    if (all.empty()) return nullptr;
    auto& sections = all[current_].sections;
    auto it = sections.find(name);
    return it == sections.end() ? nullptr : it->second;
}

std::shared_ptr<IDictionarySection> LanguageDictionary::sectionOf(const com::Variant& section) const {
    if (section.isString()) return GetSection(section.asString());
    if (section.isObject()) return section.toObject<IDictionarySection>();
    return nullptr;
}

xml::Node LanguageDictionary::GetEntry(const com::Variant& section, const std::string& key) const {
    auto s = sectionOf(section);
    return s ? s->Entry(key) : xml::Node();
}

com::Variant LanguageDictionary::GetValue(const com::Variant& section, const std::string& key,
                                          const std::string& attribute) const {
    const auto a = EntryAttribute(GetEntry(section, key), attribute.c_str());
    if (!a) return {};
    return com::Variant(std::string(*a));
}

bool LanguageDictionary::TranslateText(const IDTMContextPtr&, std::string& document, const std::string& section,
                                       const std::string& attribute) const {
    if (!loaded_) return false;
    xml::Document doc;
    if (!xml::loadText(doc, document)) return false;
    if (rtxml::translateReferences(doc.document_element(), *this, section, attribute)) document = rtxml::toText(doc);
    return true;
}

}  // namespace PXKRT02
