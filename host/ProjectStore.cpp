#include "host/ProjectStore.h"

#include <fstream>
#include <sstream>

#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/com/SafeFile.h"
#include "platform/os/Files.h"

namespace host {

namespace {

constexpr const char* kHeader = "QDV730 project 1";
constexpr const char* kSource = "ProjectStore";

[[noreturn]] void corrupt(const std::string& why) {
    throw com::Error(com::err::BadFileFormat, kSource, "The project file is damaged: " + why);
}

bool plainField(const std::string& s) { return !s.empty() && s.find_first_of("\t\r\n") == std::string::npos; }

// The next line from pos (without its line end); false at the end of the text.
bool nextLine(const std::string& text, size_t& pos, std::string& line) {
    if (pos >= text.size()) return false;
    const size_t end = text.find('\n', pos);
    if (end == std::string::npos) corrupt("it ends in the middle of a line");
    line = text.substr(pos, end - pos);
    pos = end + 1;
    return true;
}

}  // namespace

std::vector<std::string> ProjectStore::systemTags() const {
    std::vector<std::string> tags;
    for (const auto& [tag, _] : instances_) tags.push_back(tag);
    return tags;
}

std::string ProjectStore::progId(const std::string& systemTag) const {
    auto it = instances_.find(systemTag);
    return it == instances_.end() ? std::string() : it->second.progId;
}

com::PropertyBag ProjectStore::bag(const std::string& systemTag) const {
    auto it = instances_.find(systemTag);
    if (it == instances_.end())
        throw com::Error(com::err::InvalidProcedureCall, kSource, "The project holds no instance " + systemTag);
    if (auto& parsed = it->second.parsed) {
        com::PropertyBag bag = std::move(*parsed);
        parsed.reset();
        return bag;
    }
    return com::PropertyBag::fromSaved(it->second.saved);
}

void ProjectStore::put(const std::string& progId, const std::string& systemTag, const com::PropertyBag& bag) {
    put(progId, systemTag, bag.save());
}

void ProjectStore::put(const std::string& progId, const std::string& systemTag, std::string saved) {
    if (!plainField(progId) || !plainField(systemTag))
        throw com::Error(com::err::InvalidProcedureCall, kSource, "An instance needs a plain system tag and ProgID");
    instances_[systemTag] = {progId, std::move(saved), std::nullopt};
}

std::string ProjectStore::serialize(const std::map<std::string, Instance>& instances) {
    std::string text = std::string(kHeader) + "\n";
    // Sized once: the bags are most of the text, and copying them again as it grows costs more
    // than the rest of the save.
    size_t size = text.size() + 4;
    for (const auto& [tag, instance] : instances)
        size += instance.progId.size() + tag.size() + instance.saved.size() + 40;
    text.reserve(size);
    for (const auto& [tag, instance] : instances) {
        text += "instance\t" + instance.progId + "\t" + tag + "\t" + std::to_string(instance.saved.size()) + "\n";
        text += instance.saved;
        text += "\n";
    }
    text += "end\n";
    return text;
}

std::map<std::string, ProjectStore::Instance> ProjectStore::parse(const std::string& text) {
    std::map<std::string, Instance> instances;
    size_t pos = 0;
    std::string line;
    if (!nextLine(text, pos, line) || line != kHeader) corrupt("it is no project of this frame");
    while (true) {
        if (!nextLine(text, pos, line)) corrupt("it is truncated");
        if (line == "end") break;
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string f; std::getline(split, f, '\t');) fields.push_back(f);
        if (fields.size() != 4 || fields[0] != "instance" || !plainField(fields[1]) || !plainField(fields[2]))
            corrupt("an instance header is malformed");
        size_t length = 0;
        try {
            size_t used = 0;
            length = std::stoul(fields[3], &used);
            if (used != fields[3].size()) throw std::invalid_argument("length");
        } catch (const std::exception&) {
            corrupt("an instance length is malformed");
        }
        if (length > text.size() - pos || text.size() - pos - length < 1 || text[pos + length] != '\n')
            corrupt("the data of " + fields[2] + " are truncated");
        std::string saved = text.substr(pos, length);
        pos += length + 1;
        std::optional<com::PropertyBag> parsed;
        try {
            parsed.emplace(com::PropertyBag::fromSaved(saved));
        } catch (const com::Error&) {
            corrupt("the data of " + fields[2] + " do not load");
        }
        if (!instances.emplace(fields[2], Instance{fields[1], std::move(saved), std::move(parsed)}).second)
            corrupt("the instance " + fields[2] + " is there twice");
    }
    if (pos != text.size()) corrupt("there is text after its end");
    return instances;
}

void ProjectStore::load() {
    com::requireRegularOrMissing(path_);
    if (!os::fileExists(path_)) {
        instances_.clear();
        return;
    }
    const auto text = os::readFile(path_);
    if (!text) throw com::Error(com::err::PathFileAccess, kSource, "The project file cannot be read: " + path_);
    instances_ = parse(*text);
}

void ProjectStore::save() const {
    try {
        com::replaceFileAtomically(path_, serialize(instances_));
    } catch (const com::Error& e) {
        throw com::Error(com::err::PathFileAccess, kSource, "The project file cannot be written: " + e.description());
    }
}

std::shared_ptr<com::PropertyBag> savedForm(const com::ObjectPtr& dtm) {
    auto bag = std::make_shared<com::PropertyBag>();
    std::vector<com::Variant> args{com::Variant(com::ObjectPtr(bag))};
    com::invoke(dtm, "WriteProperties", args);
    return bag;
}

}  // namespace host
