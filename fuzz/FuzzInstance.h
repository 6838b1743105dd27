/*
 * Builds one runtime context whose parameter collection holds the elements of a fixed spec table,
 * each row becoming one clsDataElement whose initial and transient sides start equal. The context
 * is given only the model; its other three parts are passed as null.
 */
#pragma once
// A small instance for the fuzz programs: a runtime context with a model that runs no rules and
// a handful of data elements, one of each kind of value a project or parameter document carries.

#include <memory>
#include <string>

#include "datamodel/clsDataElement.h"
#include "platform/com/Variant.h"
#include "platform/runtime/DTMContext.h"
#include "platform/runtime/IParameters.h"
#include "tests/support/QuietDataModel.h"

namespace fuzz {

// Reports the name "Fuzz" for the instance and leaves everything else to QuietDataModel.
struct QuietModel : testsupport::QuietDataModel {
    std::string DTMName() const override { return "Fuzz"; }
};

struct ElementSpec {
    const char* name;
    int32_t valueType;
    int32_t length;
    int32_t unit;
    com::Variant initial;
    // Every row sets min and max together, so only min is checked.
    com::Variant min, max;  // Empty: no range
    bool secret;
};

inline std::shared_ptr<PXKRT02::DTMContext> makeInstance() {
    namespace vt = QDV730DTM::vt;
    // The device address starts at its maximum of 126, TB/ZERO_OFFSET ranges from -500 to 500, and
    // only the service password is secret.
    const ElementSpec specs[] = {
        {"PHYS/TAG_DESC", vt::VisibleString, 32, 0, com::Variant("FT-101"), {}, {}, false},
        {"PHYS/DEVICE_ADDRESS", vt::Unsigned8, 1, 0, com::Variant(uint8_t{126}), com::Variant(uint8_t{0}),
         com::Variant(uint8_t{126}), false},
        {"PHYS/IDENT", vt::OctetString, 4, 0, com::Variant(), {}, {}, false},
        {"PHYS/DATE", vt::DateTime, 7, 0, com::Variant(), {}, {}, false},
        {"PHYS/MANU/SERVICE_PASSWORD", vt::VisibleString, 8, 0, com::Variant("0000"), {}, {}, true},
        {"TB/ZERO_OFFSET", vt::Integer16, 2, 0, com::Variant(int16_t{0}), com::Variant(int16_t{-500}),
         com::Variant(int16_t{500}), false},
        {"TB/COUNTER", vt::Unsigned32, 4, 0, com::Variant(int32_t{0}), {}, {}, false},
        {"TB/ENABLE", vt::Boolean, 1, 0, com::Variant(false), {}, {}, false},
        {"TB/DENSITY", vt::Double, 8, 0, com::Variant(998.2), {}, {}, false},
        {"FUNC/1/AI/OUT/Value", vt::Float, 4, 1322, com::Variant(12.5f), com::Variant(0.0f), com::Variant(1000.0f),
         false},
    };

    auto ctx = std::make_shared<PXKRT02::DTMContext>();
    ctx->Init(nullptr, std::make_shared<QuietModel>(), nullptr, nullptr);
    auto parameters = ctx->Parameters();
    for (const auto& s : specs) {
        auto e = std::make_shared<QDV730DTM::clsDataElement>();
        e->Name(s.name);
        e->ValueType(s.valueType);
        e->ValueTypeLength(s.length);
        // Unit and value are written to both the initial and transient sides, so each element
        // starts out matching its initial state.
        e->nInitUnit(s.unit);
        e->nTransientUnit(s.unit);
        e->InitialValue(s.initial);
        e->TransientValue(s.initial);
        // Range index 0 is the only range set, and only for the rows with a minimum: the device
        // address, the zero offset and the analog output value.
        if (!s.min.isEmpty()) e->SetRange(0, s.min, s.max);
        e->Secret(s.secret);
        parameters->Add(e);
    }
    return ctx;
}

}  // namespace fuzz
