// The library's in-process server entry points.

#include "dtm/ClassTable.h"
#include "platform/com/InProcServer.h"

namespace QDV730DTM {

namespace {

com::ServerModule& serverModule() {
    // Built at the first entry-point call, after every class has supplied its factory.
    static com::ServerModule module(ServerDescription(), reinterpret_cast<const void*>(&serverModule));
    return module;
}

}  // namespace

}  // namespace QDV730DTM

QDV_DEFINE_INPROC_SERVER(QDV730DTM::serverModule())
