/*
 * Both sides of an in-process server in a shared library. The library side registers its classes
 * under its own file path and hands out a factory per class id. It tracks each factory and object
 * it made through weak pointers, so canUnloadNow answers Ok only once all are gone. The loader
 * side opens a library, binds its four entry points and creates objects through the returned
 * factory, raising 429 on any failure.
 */
#include "platform/com/InProcServer.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include "platform/com/Error.h"

namespace com {

// ---- Library side --------------------------------------------------------------------------

class ServerModule::Factory : public ClassFactory {
  public:
    // info_ refers to an entry of the module's class list, so that list and the module must
    // outlive the factory.
    Factory(ServerModule& module, const ClassInfo& info) : module_(module), info_(info) {}
    ObjectPtr CreateInstance() override {
        ObjectPtr obj = info_.factory ? info_.factory() : nullptr;
        if (obj) module_.track(obj);
        return obj;
    }

  private:
    ServerModule& module_;
    const ClassInfo& info_;
};

ServerModule::ServerModule(Server server, const void* addressInLibrary)
    : server_(std::move(server)), address_(addressInLibrary) {}

// dladdr names the loaded file that holds address_, and realpath makes that name absolute; if
// realpath fails the name as loaded is returned, and "" when dladdr finds nothing.
std::string ServerModule::libraryPath() const {
    Dl_info info{};
    if (!dladdr(address_, &info) || !info.dli_fname) return {};
    char resolved[PATH_MAX];
    if (realpath(info.dli_fname, resolved)) return resolved;
    return info.dli_fname;
}

// Any exception from the path lookup or the registration comes back as SelfRegClass instead of
// leaving the library.
HResult ServerModule::registerServer(const std::string& registryFile) {
    try {
        std::string path = libraryPath();
        if (path.empty()) return hr::SelfRegClass;
        com::registerServer(path, server_.classes, registryFile);
        return hr::Ok;
    } catch (...) {
        return hr::SelfRegClass;
    }
}

HResult ServerModule::unregisterServer(const std::string& registryFile) {
    try {
        com::unregisterServer(libraryPath(), server_.classes, registryFile);
        return hr::Ok;
    } catch (...) {
        return hr::SelfRegClass;
    }
}

HResult ServerModule::getClassObject(const char* classId, ObjectPtr* factory) {
    if (!classId || !factory) return hr::InvalidArg;
    *factory = nullptr;
    // Both ids are normalized before they are compared, and an id that normalizes to "" matches no
    // class.
    std::string id = normalizeClassId(classId);
    for (const auto& c : server_.classes)
        if (!id.empty() && normalizeClassId(c.classId) == id) {
            auto f = std::make_shared<Factory>(*this, c);
            // The factory is tracked as well, so canUnloadNow answers False while a caller still
            // holds it.
            track(f);
            *factory = f;
            return hr::Ok;
        }
    return hr::ClassNotAvailable;
}

void ServerModule::track(const ObjectPtr& obj) {
    std::lock_guard lock(mutex_);
    std::erase_if(alive_, [](const std::weak_ptr<Object>& w) { return w.expired(); });
    alive_.push_back(obj);
}

HResult ServerModule::canUnloadNow() {
    std::lock_guard lock(mutex_);
    std::erase_if(alive_, [](const std::weak_ptr<Object>& w) { return w.expired(); });
    return alive_.empty() ? hr::Ok : hr::False;
}

// ---- Loader side ---------------------------------------------------------------------------

LoadedServer::LoadedServer(std::string path, ServerEntryPoints entry) : path_(std::move(path)), entry_(entry) {}

bool LoadedServer::registerServer() { return entry_.registerServer && entry_.registerServer() == hr::Ok; }

bool LoadedServer::unregisterServer() { return entry_.unregisterServer && entry_.unregisterServer() == hr::Ok; }

ObjectPtr LoadedServer::create(std::string_view classId) {
    std::string id(classId);
    ObjectPtr factoryObj;
    // A missing entry point, a failing result or a null factory each raise 429 with the library
    // path as source.
    if (!entry_.getClassObject || entry_.getClassObject(id.c_str(), &factoryObj) != hr::Ok || !factoryObj)
        throw Error(err::ClassNotRegistered, path_);
    auto factory = query<ClassFactory>(factoryObj);
    ObjectPtr obj = factory ? factory->CreateInstance() : nullptr;
    if (!obj) throw Error(err::ClassNotRegistered, path_);
    return obj;
}

bool LoadedServer::canUnloadNow() { return entry_.canUnloadNow && entry_.canUnloadNow() == hr::Ok; }

std::shared_ptr<LoadedServer> loadServer(const std::string& path) {
    // Kept mapped for good: code of the library may still run through objects it handed out.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    // With RTLD_NOW an unresolved symbol fails here rather than at a later call, and dlerror's
    // text is added to the message.
    if (!handle) {
        const char* why = dlerror();
        throw Error(err::DllLoadError, path, "Error in loading DLL " + path + (why ? std::string(": ") + why : ""));
    }
    ServerEntryPoints e;
    e.registerServer = reinterpret_cast<HResult (*)()>(dlsym(handle, "DllRegisterServer"));
    e.unregisterServer = reinterpret_cast<HResult (*)()>(dlsym(handle, "DllUnregisterServer"));
    e.getClassObject = reinterpret_cast<HResult (*)(const char*, ObjectPtr*)>(dlsym(handle, "DllGetClassObject"));
    e.canUnloadNow = reinterpret_cast<HResult (*)()>(dlsym(handle, "DllCanUnloadNow"));
    // All four entry points must be present; otherwise the handle is closed and 48 is raised.
    if (!e.registerServer || !e.unregisterServer || !e.getClassObject || !e.canUnloadNow) {
        dlclose(handle);
        throw Error(err::DllLoadError, path, "The library " + path + " is no in-process server");
    }
    return std::make_shared<LoadedServer>(path, e);
}

}  // namespace com
