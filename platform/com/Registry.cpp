/*
 * Keeps two class registries. One is an in-process map from lower-case ProgID to ClassInfo, with a
 * reverse map from upper-case class id. The other is a text file with one tab-separated line per
 * class giving ProgID, class id and library path. registerClass and unregisterClass keep both maps
 * in step, and createObject tries those maps before resolving a ProgID to a class id and a library
 * through readRegistry, which caches each file's parsed entries under a stat stamp. registerServer
 * and unregisterServer hold the file's FileLock across reading, filtering and the atomic rewrite,
 * so writers running at once keep each other's lines.
 */
#include "platform/com/Registry.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/com/Error.h"
#include "platform/com/InProcServer.h"
#include "platform/com/ProcessCaches.h"
#include "platform/com/SafeFile.h"
#include "platform/com/Variant.h"

namespace com {

namespace {

// Both maps hold normalized keys, so lookups ignore ProgID case and the case of class id hex
// digits; each value of progIdOfClass is meant to be a key of byProgId.
struct Registered {
    std::map<std::string, ClassInfo> byProgId;         // lower-case ProgID
    std::map<std::string, std::string> progIdOfClass;  // class id -> lower-case ProgID
};

// A function-local static made on first use and shared by every caller in the process; nothing in
// this file locks it.
Registered& registered() {
    static Registered r;
    return r;
}

// A class id is first turned into its ProgID through progIdOfClass, so both kinds of name end in
// one byProgId lookup; the returned pointer is valid only until that entry is erased or replaced.
const ClassInfo* lookup(std::string_view progIdOrClassId) {
    auto& r = registered();
    std::string key;
    if (isClassId(progIdOrClassId)) {
        auto it = r.progIdOfClass.find(normalizeClassId(progIdOrClassId));
        if (it == r.progIdOfClass.end()) return nullptr;
        key = it->second;
    } else {
        key = lcase(progIdOrClassId);
    }
    auto it = r.byProgId.find(key);
    return it == r.byProgId.end() ? nullptr : &it->second;
}

std::string registryPath(const std::string& file) { return file.empty() ? defaultRegistryFile() : file; }

// A field written into a line must be nonempty and hold no tab or line break, or it would shift
// the line's columns or split it into two lines.
bool cleanField(std::string_view s) { return !s.empty() && s.find_first_of("\t\r\n") == std::string_view::npos; }

// Reads one line as an entry; false for comments and lines that do not read so.
bool parseLine(std::string line, RegistryEntry& e) {
    // Drops a trailing carriage return so files saved with CRLF line ends still parse.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') return false;
    size_t t1 = line.find('\t');
    if (t1 == std::string::npos) return false;
    size_t t2 = line.find('\t', t1 + 1);
    // Exactly two tabs are allowed: "A<TAB>{id}<TAB>lib<TAB>x" has a third and is rejected rather
    // than read with a library path holding a tab.
    if (t2 == std::string::npos || line.find('\t', t2 + 1) != std::string::npos) return false;
    e = {line.substr(0, t1), line.substr(t1 + 1, t2 - t1 - 1), line.substr(t2 + 1)};
    if (e.progId.empty() || e.libraryPath.empty() || !isClassId(e.classId)) return false;
    // Stored upper-case so lookups against normalizeClassId output are plain string equality.
    e.classId = normalizeClassId(e.classId);
    return true;
}

std::vector<std::string> readLines(const std::string& file) {
    std::vector<std::string> lines;
    // A missing or unreadable file yields no lines, which every caller treats as an empty
    // registry.
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The lines of a file without the entries of these classes; other lines, even unreadable ones,
// stay as they were.
std::vector<std::string> linesWithout(std::vector<std::string> lines, const std::vector<ClassInfo>& classes,
                                      const std::string& onlyLibrary = {}) {
    // Each class's keys once, not once for every line of the file.
    std::set<std::string, std::less<>> progIds, classIds;
    for (const auto& c : classes) {
        progIds.insert(lcase(c.progId));
        classIds.insert(normalizeClassId(c.classId));
    }
    // Only lines that parse as entries can go: an entry is removed when its ProgID, compared in
    // lower case, or its class id matches any of the classes.
    std::erase_if(lines, [&](const std::string& line) {
        RegistryEntry e;
        if (!parseLine(line, e)) return false;
        // With onlyLibrary set, entries of the same class that name a different library are kept.
        if (!onlyLibrary.empty() && e.libraryPath != onlyLibrary) return false;
        return progIds.contains(lcase(e.progId)) || classIds.contains(e.classId);
    });
    return lines;
}

void writeRegistry(const std::string& file, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + '\n';
    try {
        com::replaceFileAtomically(file, text);
    } catch (const Error& e) {
        // Rethrown with the registry named in the description; replaceFileAtomically leaves the
        // old file as it was when it raises.
        throw Error(err::PathFileAccess, "Registry", "Cannot write the registry file " + e.description());
    }
}

// Held from reading the file to writing it, so registrations running at once all stay.
com::FileLock lockRegistry(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Errors are ignored: if the folder cannot be made, FileLock finds no lock file and returns
    // unlocked, and the later write raises its own error.
    if (fs::path(file).has_parent_path()) fs::create_directories(fs::path(file).parent_path(), ec);
    return com::FileLock(file);
}

}  // namespace

bool isClassId(std::string_view t) {
    // 38 characters: braces around 32 hex digits and dashes at offsets 9, 14, 19 and 24, e.g.
    // {01234567-89AB-CDEF-0123-456789ABCDEF}.
    if (t.size() != 38 || t.front() != '{' || t.back() != '}') return false;
    for (size_t i = 1; i < 37; ++i) {
        bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? t[i] != '-' : !std::isxdigit(static_cast<unsigned char>(t[i]))) return false;
    }
    return true;
}

std::string normalizeClassId(std::string_view text) {
    if (!isClassId(text)) return {};
    std::string out(text);
    // toupper leaves braces, dashes and digits alone, so only the hex letters change.
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

void registerClass(const ClassInfo& info) {
    if (info.progId.empty() || !isClassId(info.classId) || !info.factory)
        throw Error(err::InvalidProcedureCall, "Registry", "Invalid class registration " + info.progId);
    // Removing under both names first means an older class sharing only the ProgID or only the
    // class id loses both of its mappings; e.g. registering X with a class id held by Y drops Y
    // entirely.
    unregisterClass(info.progId);
    unregisterClass(info.classId);
    auto& r = registered();
    ClassInfo stored = info;
    stored.classId = normalizeClassId(info.classId);
    r.progIdOfClass[stored.classId] = lcase(info.progId);
    r.byProgId[lcase(info.progId)] = std::move(stored);
}

void registerClasses(const Server& server) {
    for (const auto& c : server.classes) registerClass(c);
}

void unregisterClass(std::string_view progIdOrClassId) {
    const ClassInfo* info = lookup(progIdOrClassId);
    if (!info) return;
    auto& r = registered();
    std::string key = lcase(info->progId);
    // The ProgID key is copied above because info points into byProgId and would dangle once that
    // entry is erased.
    r.progIdOfClass.erase(info->classId);
    r.byProgId.erase(key);
}

bool isClassRegistered(std::string_view progIdOrClassId) { return lookup(progIdOrClassId) != nullptr; }

ObjectPtr createInstance(std::string_view progIdOrClassId) {
    const ClassInfo* info = lookup(progIdOrClassId);
    if (!info) throw Error(err::ClassNotRegistered, std::string(progIdOrClassId));
    ObjectPtr obj = info->factory();
    // A factory that returns null is reported the same way as an unknown class.
    if (!obj) throw Error(err::ClassNotRegistered, std::string(progIdOrClassId));
    return obj;
}

ObjectPtr createObject(std::string_view progId, const std::string& registryFile) {
    if (isClassRegistered(progId)) return createInstance(progId);
    // The class id and then the library come from two separate reads of the file; the second may
    // be served from readRegistry's cache.
    std::string classId = classIdFromProgId(progId, registryFile);
    if (classId.empty()) throw Error(err::ClassNotRegistered, std::string(progId));
    std::string library = libraryFromClassId(classId, registryFile);
    auto server = loadServer(library);
    return server->create(classId);
}

namespace {
std::string& registryFolderName() {
    static std::string name = "com-registry";
    return name;
}
}  // namespace

void setRegistryFolderName(std::string name) { registryFolderName() = std::move(name); }

std::string defaultRegistryFile() {
    // QDV_REGISTRY names the file itself, not a folder; here and below an empty variable counts as
    // unset.
    if (const char* env = std::getenv("QDV_REGISTRY"); env && *env) return env;
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = std::filesystem::temp_directory_path();
    // E.g. HOME=/home/u with no XDG_DATA_HOME and the default folder name gives
    // /home/u/.local/share/com-registry/registry.txt.
    return (base / registryFolderName() / "registry.txt").string();
}

namespace {

// Every creation by name looks here: a file still as it was last read (same size and time of
// the last write) is not read again.
struct RegistryStamp {
    // Device and inode catch a file replaced by rename even when its size and times match; written
    // and changed hold mtime and ctime in nanoseconds.
    uint64_t device = 0, inode = 0;
    int64_t size = 0, written = 0, changed = 0;
    bool operator==(const RegistryStamp&) const = default;
};
struct RegistryRead {
    RegistryStamp stamp;
    std::vector<RegistryEntry> entries;
};
struct RegistryCache {
    std::mutex guard;
    std::map<std::string, RegistryRead> byFile;
};

RegistryCache& registryCache() {
    static auto* cache = new RegistryCache;  // lives as long as the process
    return *cache;
}

// Registers a clear callback with the process caches during static initialization; after a clear,
// the next readRegistry of each file parses it again.
[[maybe_unused]] const bool registryCacheNamed =
    RegisterProcessCache("class registry", "an entry, when its file changed or was just written", [] {
        RegistryCache& c = registryCache();
        const std::lock_guard lock(c.guard);
        c.byFile.clear();
    });

}  // namespace

std::vector<RegistryEntry> readRegistry(const std::string& registryFile) {
    RegistryCache& c = registryCache();
    const std::string file = registryPath(registryFile);
    RegistryStamp stamp;
    bool stamped = false;
    // A file that stat cannot reach leaves stamped false, so it reads as empty and nothing is
    // cached for it.
    if (struct stat st{}; ::stat(file.c_str(), &st) == 0) {
        const auto nanos = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
        stamp = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
                 nanos(st.st_mtim), nanos(st.st_ctim)};
        // File times move in coarse steps: a file written just now is read again, as a rewrite
        // within the same step would look unchanged.
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        // E.g. a file last written 1.5 s ago gives 1 500 000 000 ns, which is not above the 2 s
        // limit, so it is read from disk and its cache entry dropped.
        stamped = nanos(now) - std::max(stamp.written, stamp.changed) > 2'000'000'000;
    }
    {
        const std::lock_guard lock(c.guard);
        // The mutex covers only the map; the file is parsed without it, so two threads may both
        // parse it and the later store wins.
        if (auto it = c.byFile.find(file); stamped && it != c.byFile.end() && it->second.stamp == stamp)
            return it->second.entries;
    }
    std::vector<RegistryEntry> out;
    for (const auto& line : readLines(file)) {
        RegistryEntry e;
        if (parseLine(line, e)) out.push_back(std::move(e));
    }
    const std::lock_guard lock(c.guard);
    if (stamped)
        c.byFile[file] = {stamp, out};
    else
        c.byFile.erase(file);
    return out;
}

void registerServer(const std::string& libraryPath, const std::vector<ClassInfo>& classes,
                    const std::string& registryFile) {
    // All input is checked before the lock is taken, so one bad class means none of them is
    // written.
    if (!cleanField(libraryPath)) throw Error(err::InvalidProcedureCall, "Registry", "Invalid library path");
    for (const auto& c : classes)
        if (!cleanField(c.progId) || !isClassId(c.classId))
            throw Error(err::InvalidProcedureCall, "Registry", "Invalid class registration " + c.progId);
    std::string file = registryPath(registryFile);
    const com::FileLock lock = lockRegistry(file);
    const auto before = readLines(file);
    auto lines = linesWithout(before, classes);
    // A file left with no lines at all, such as a new one, gets the header comment first.
    if (lines.empty()) lines.push_back("# class registry: ProgID, class id, library");
    // New entries go after the kept lines, in the given order, each with its class id normalized.
    for (const auto& c : classes) lines.push_back(c.progId + '\t' + normalizeClassId(c.classId) + '\t' + libraryPath);
    // Every start registers again: an unchanged file is left alone.
    if (lines != before) writeRegistry(file, lines);
}

void unregisterServer(const std::string& libraryPath, const std::vector<ClassInfo>& classes,
                      const std::string& registryFile) {
    std::string file = registryPath(registryFile);
    const com::FileLock lock = lockRegistry(file);
    auto lines = readLines(file);
    // Comparing line counts is enough because linesWithout only ever removes lines.
    const size_t before = lines.size();
    lines = linesWithout(std::move(lines), classes, libraryPath);
    if (lines.size() != before) writeRegistry(file, lines);
}

bool isProgIdRegistered(std::string_view progId, const std::string& registryFile) {
    return !classIdFromProgId(progId, registryFile).empty();
}

std::string classIdFromProgId(std::string_view progId, const std::string& registryFile) {
    std::string key = lcase(progId);
    // The first matching line in file order wins, and each call rescans the whole entry list.
    for (const auto& e : readRegistry(registryFile))
        if (lcase(e.progId) == key) return e.classId;
    return {};
}

std::string libraryFromClassId(std::string_view classId, const std::string& registryFile) {
    std::string key = normalizeClassId(classId);
    // A malformed class id returns "" without touching the file.
    if (key.empty()) return {};
    for (const auto& e : readRegistry(registryFile))
        if (e.classId == key) return e.libraryPath;
    return {};
}

}  // namespace com
