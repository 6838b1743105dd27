#pragma once
// The DTM's layer over the language dictionary: texts by key with numbered placeholders and
// "$(key)" references, the captions of a page's controls by a fixed key scheme, the text of an
// element's value from its value list, and locale-id arithmetic.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"
#include "platform/ui/Control.h"

namespace PXKRT02 {
struct IDictionarySection;
}

namespace QDV730DTM {

using LangArg = std::optional<com::Variant>;

// The "keys" text of key with its references expanded, then every "%1", "%2", "%3" replaced by
// the arguments given (never expanded themselves); the key itself (arguments ignored) when the
// dictionary has no text.
std::string GetLangText(const PXKRT02::IDTMContextPtr& context, const std::string& key, const LangArg& p1 = {},
                        const LangArg& p2 = {}, const LangArg& p3 = {});

// Replaces every "$(key)" by the text of key in section, left to right. Inserted texts are not
// scanned again; references to missing keys stay; a "$(" without ")" ends the scan.
std::string ReplaceTextVariables(const std::string& text, const PXKRT02::IDTMContextPtr& context,
                                 const std::shared_ptr<PXKRT02::IDictionarySection>& section);
// The same with the "text" attributes of section itself, whatever language is current now.
std::string ReplaceTextVariables(std::string_view text, const PXKRT02::IDictionarySection* section);

// Captions of frames, buttons, labels, check boxes, option buttons, menus and tabs from the
// keys prefix & name [& "_" & index] [& "." & tab number]. A missing text keeps the designed one.
void SetLangCaptions(const PXKRT02::IDTMContextPtr& context, const std::string& prefix,
                     const std::vector<ui::ControlPtr>& container);

// The text of value in a value list "n:text|m:text"; "" when the list has none.
std::string GetValueText(const std::string& list, const com::Variant& value);

// The primary language of a locale id (1031 gives 7).
int16_t PrimaryLangId(int32_t lcid);
int32_t MakeLCID(int16_t primary, int16_t sub, int16_t sort);

// Cuts the label of every parameter field before its first "(".
void TrimParamLabelTexts(const std::vector<ui::ControlPtr>& controls);

}  // namespace QDV730DTM
