/*
 * Turns a layout literal into a Variant of its recorded type, narrowing Integer to 16 bits and
 * Single to float, and a null text to "".
 */
#include "platform/ui/Layout.h"

namespace ui {

com::Variant DesignValue::toVariant() const {
    switch (type) {
        case Type::Bool:
            return com::Variant(b);
        case Type::Integer:
            return com::Variant(static_cast<int16_t>(l));
        case Type::Long:
            return com::Variant(l);
        case Type::Single:
            return com::Variant(static_cast<float>(d));
        case Type::Double:
            return com::Variant(d);
        case Type::Text:
            return com::Variant(s ? s : "");
    }
    return {};
}

}  // namespace ui
