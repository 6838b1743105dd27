#pragma once
// The in-process server: the four entry points a component library exports, the library-side
// module that implements them from a Server description, and the loader that opens a library
// and creates its classes through them.
//
// A library defines its entry points in one line:
//   QDV_DEFINE_INPROC_SERVER(myModule())   // myModule() returns a com::ServerModule&

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/Object.h"
#include "platform/com/Registry.h"

namespace com {

using HResult = int32_t;
namespace hr {
inline constexpr HResult Ok = 0;
inline constexpr HResult False = 1;
inline constexpr HResult Fail = static_cast<HResult>(0x80004005);
inline constexpr HResult InvalidArg = static_cast<HResult>(0x80070057);
inline constexpr HResult ClassNotAvailable = static_cast<HResult>(0x80040111);
inline constexpr HResult SelfRegClass = static_cast<HResult>(0x80040201);  // registration failed
}  // namespace hr

// What DllGetClassObject hands out.
struct ClassFactory : virtual Object {
    virtual ObjectPtr CreateInstance() = 0;
    std::string typeName() const override { return "ClassFactory"; }
};

// Library side: the state behind one library's entry points.
class ServerModule {
  public:
    // addressInLibrary: any function or object of the library, to find its file.
    ServerModule(Server server, const void* addressInLibrary);

    const Server& server() const { return server_; }
    std::string libraryPath() const;

    // The registry file is the default one (QDV_REGISTRY lets a host choose).
    HResult registerServer(const std::string& registryFile = {});
    HResult unregisterServer(const std::string& registryFile = {});
    HResult getClassObject(const char* classId, ObjectPtr* factory);
    // Ok when no factory and no object made by one is alive.
    HResult canUnloadNow();

  private:
    class Factory;
    Server server_;
    const void* address_;
    std::mutex mutex_;
    std::vector<std::weak_ptr<Object>> alive_;
    void track(const ObjectPtr& obj);
};

// The entry points as the loader sees them.
struct ServerEntryPoints {
    HResult (*registerServer)() = nullptr;
    HResult (*unregisterServer)() = nullptr;
    HResult (*getClassObject)(const char* classId, ObjectPtr* factory) = nullptr;
    HResult (*canUnloadNow)() = nullptr;
};

// Loader side: an opened component library. The library stays mapped for the life of the
// process, since objects and factories it made may outlive this handle.
class LoadedServer {
  public:
    LoadedServer(std::string path, ServerEntryPoints entry);

    const std::string& path() const { return path_; }
    bool registerServer();
    bool unregisterServer();
    // DllGetClassObject, then CreateInstance; any failure raises 429.
    ObjectPtr create(std::string_view classId);
    bool canUnloadNow();

  private:
    std::string path_;
    ServerEntryPoints entry_;
};

// Opens the library and resolves its four entry points; a missing file or entry point raises 48.
std::shared_ptr<LoadedServer> loadServer(const std::string& path);

}  // namespace com

extern "C" {
com::HResult DllRegisterServer(void);
com::HResult DllUnregisterServer(void);
com::HResult DllGetClassObject(const char* classId, com::ObjectPtr* factory);
com::HResult DllCanUnloadNow(void);
}

#define QDV_DEFINE_INPROC_SERVER(moduleExpr)                                                              \
    extern "C" __attribute__((visibility("default"))) com::HResult DllRegisterServer(void) {              \
        return (moduleExpr).registerServer();                                                             \
    }                                                                                                     \
    extern "C" __attribute__((visibility("default"))) com::HResult DllUnregisterServer(void) {            \
        return (moduleExpr).unregisterServer();                                                           \
    }                                                                                                     \
    extern "C" __attribute__((visibility("default"))) com::HResult DllGetClassObject(const char* id,      \
                                                                                     com::ObjectPtr* f) { \
        return (moduleExpr).getClassObject(id, f);                                                        \
    }                                                                                                     \
    extern "C" __attribute__((visibility("default"))) com::HResult DllCanUnloadNow(void) {                \
        return (moduleExpr).canUnloadNow();                                                               \
    }
