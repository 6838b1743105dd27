#include "platform/runtime/RuntimeFactory.h"

namespace PXKRT02 {

RuntimeFactory& RuntimeFactory::instance() {
    static RuntimeFactory factory;
    return factory;
}

}  // namespace PXKRT02
