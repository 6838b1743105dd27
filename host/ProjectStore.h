#pragma once
// A project of the frame: the saved property bag of each DTM instance with the ProgID that
// made it, by system tag, kept in one file.
//
// File form (text, every length in bytes):
//   QDV730 project 1
//   instance<TAB><ProgID><TAB><system tag><TAB><length of the saved bag>
//   <the saved bag, exactly that many bytes>
//   ... one block per instance ...
//   end
// A file that does not read so (truncated, damaged, a bag that does not load) is refused as a
// whole: load raises com::Error 321 naming the fault, and the store keeps what it held.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/Object.h"
#include "platform/com/PropertyBag.h"

namespace host {

class ProjectStore {
  public:
    struct Instance {
        std::string progId;
        std::string saved;  // the bag's saved text
        // The bag as parse read it: the first bag() takes it, so opening an instance after a
        // load does not read the text a second time.
        mutable std::optional<com::PropertyBag> parsed;
    };

    explicit ProjectStore(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // A missing file is an empty project; a path that is no regular file raises com::Error 75.
    void load();
    // Replaces the file whole (see com::replaceFileAtomically), so a save that fails keeps the
    // project as it was. Raises com::Error 75 when it cannot be written. Commands that may run
    // at once hold the file's com::FileLock from load to save.
    void save() const;

    bool contains(const std::string& systemTag) const { return instances_.count(systemTag) != 0; }
    std::vector<std::string> systemTags() const;
    // The ProgID of an instance, "" when the project has none of that tag.
    std::string progId(const std::string& systemTag) const;
    // The instance's bag; raises com::Error 5 when the project has none of that tag.
    com::PropertyBag bag(const std::string& systemTag) const;
    // Keeps the bag of an instance (replacing an earlier one). A tag or ProgID that is empty or
    // holds a tab or line break raises com::Error 5.
    void put(const std::string& progId, const std::string& systemTag, const com::PropertyBag& bag);
    // The same with the bag's saved text.
    void put(const std::string& progId, const std::string& systemTag, std::string saved);
    void remove(const std::string& systemTag) { instances_.erase(systemTag); }

    static std::string serialize(const std::map<std::string, Instance>& instances);
    // Raises com::Error 321 for anything but the file form above.
    static std::map<std::string, Instance> parse(const std::string& text);

  private:
    std::string path_;
    std::map<std::string, Instance> instances_;
};

// The instance's data as a project keeps it: the bag its persistence writes.
std::shared_ptr<com::PropertyBag> savedForm(const com::ObjectPtr& dtm);

}  // namespace host
