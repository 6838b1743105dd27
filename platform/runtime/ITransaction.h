#pragma once
// One DP-V1 acyclic request or its response. Slot and Index hold a Byte (or Empty while not
// set), Data and ErrorData a Byte array (or Empty). ErrorData follows the DP-V1 error response:
// element 0 Error_Decode, element 1 Error_Code_1 (the error code the DTM maps), element 2
// Error_Code_2. Properties follow the get/let pattern: X() reads, X(value) writes.

#include "platform/com/Object.h"
#include "platform/com/Variant.h"

namespace PXKRT02 {

struct ITransaction : virtual com::Object {
    // The lets convert the value to a Byte (Overflow 6 outside 0..255, Empty clears).
    virtual com::Variant Slot() const = 0;
    virtual void Slot(const com::Variant& value) = 0;
    virtual com::Variant Index() const = 0;
    virtual void Index(const com::Variant& value) = 0;
    // The lets take a Byte array or Empty; anything else raises Type mismatch (13).
    virtual com::Variant Data() const = 0;
    virtual void Data(const com::Variant& value) = 0;
    virtual com::Variant ErrorData() const = 0;
    virtual void ErrorData(const com::Variant& value) = 0;
};

}  // namespace PXKRT02
