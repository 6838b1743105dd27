/*
 * Turns an element's value into texts from its value list, either one text for the current value
 * or one text per set bit.
 */
#include "datamodel/ConversionsElement.h"

#include "core/Conversions.h"
#include "core/LangTexts.h"
#include "datamodel/clsDataElement.h"

namespace QDV730DTM {

std::string BitValueToValueList(const com::Variant& value, clsDataElement& element) {
    const std::string list = ValueToBitString(value);
    // The value-list lookup by bit number needs the plain list, not the bit enumeration.
    struct EncodingOff {
        clsDataElement& e;
        bool saved;
        // The guard restores the saved bBitEncoding on every exit from the function, including an
        // exception from GetStrValueFromIdxList.
        explicit EncodingOff(clsDataElement& el) : e(el), saved(el.bBitEncoding()) { e.bBitEncoding(false); }
        ~EncodingOff() { e.bBitEncoding(saved); }
    } off(element);
    std::string out;
    int32_t bit = 0;
    // Only even positions are read as bits: positions 0, 2 and 4 are bits 0, 1 and 2, so "1,0,1"
    // yields "0:a|2:c".
    for (size_t i = 0; i < list.size(); i += 2, ++bit) {
        if (list[i] != '1') continue;
        const std::string text = element.GetStrValueFromIdxList(bit);
        // A set bit without a text is left out, so the result can be empty.
        if (text.empty()) continue;
        if (!out.empty()) out += '|';
        out += std::to_string(bit) + ":" + text;
    }
    return out;
}

std::string GetValueText(const clsDataElement& element) {
    return GetValueText(element.ValueList(), element.TransientValue());
}

}  // namespace QDV730DTM
