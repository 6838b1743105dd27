#pragma once
// The class registry. In the process: classes registered by ProgID and class id with a factory,
// created by either. On disk: the registry file, our stand-in for the system registry, one line
// per class "ProgID<TAB>{class id}<TAB>library path"; lines that do not read so are ignored.
// The file is $QDV_REGISTRY, else $XDG_DATA_HOME/<folder>/registry.txt, else
// ~/.local/share/<folder>/registry.txt, where the host names the folder.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Object.h"

namespace com {

using Factory = std::function<ObjectPtr()>;

struct ClassInfo {
    std::string progId;
    std::string classId;  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
    Factory factory;
};

// What an in-process server library offers.
struct Server {
    std::string name;
    std::vector<ClassInfo> classes;
};

// True for "{8-4-4-4-12}" hex text; normalizeClassId gives the upper-case form ("" when malformed).
bool isClassId(std::string_view text);
std::string normalizeClassId(std::string_view text);

// ---- In-process registry -------------------------------------------------------------------

// Registers (or replaces) a class; a malformed class id or an empty ProgID raises 5.
void registerClass(const ClassInfo& info);
void registerClasses(const Server& server);
void unregisterClass(std::string_view progIdOrClassId);
bool isClassRegistered(std::string_view progIdOrClassId);
// Creates by ProgID (without regard to case) or class id; unknown raises 429.
ObjectPtr createInstance(std::string_view progIdOrClassId);

// CreateObject: the in-process registry first, then the registry file and the library it names.
ObjectPtr createObject(std::string_view progId, const std::string& registryFile = {});

// ---- Registry file -------------------------------------------------------------------------

struct RegistryEntry {
    std::string progId;
    std::string classId;
    std::string libraryPath;
};

std::string defaultRegistryFile();
// The folder of the default registry file below the user's data folder; the host names it
// ("com-registry" until it does).
void setRegistryFolderName(std::string name);

// Writes the classes with the library path, replacing entries of the same ProgID or class id.
// An empty registryFile means the default. Raises 75 when the file cannot be written, 5 when a
// field holds a tab or line break.
void registerServer(const std::string& libraryPath, const std::vector<ClassInfo>& classes,
                    const std::string& registryFile = {});
// Removes the entries of these classes that name this library (any library when the path is "").
void unregisterServer(const std::string& libraryPath, const std::vector<ClassInfo>& classes,
                      const std::string& registryFile = {});
std::vector<RegistryEntry> readRegistry(const std::string& registryFile = {});
bool isProgIdRegistered(std::string_view progId, const std::string& registryFile = {});
// "" when the ProgID is not registered.
std::string classIdFromProgId(std::string_view progId, const std::string& registryFile = {});
std::string libraryFromClassId(std::string_view classId, const std::string& registryFile = {});

}  // namespace com
