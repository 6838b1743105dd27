#pragma once
// The DTM's in-process server as linked into this test program: frames of the tests use it in
// place of loading the library file, so the objects they get and the code the test looks inside
// them with are one copy.

#include "platform/com/InProcServer.h"

namespace testsupport {

inline const com::ServerEntryPoints& LinkedServer() {
    static const com::ServerEntryPoints entry{&DllRegisterServer, &DllUnregisterServer, &DllGetClassObject,
                                              &DllCanUnloadNow};
    return entry;
}

}  // namespace testsupport
