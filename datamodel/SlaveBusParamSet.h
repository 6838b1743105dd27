#pragma once
// The slave parameter set the bus master needs for this device: parameter data with the ident
// number, and the configuration (one module identifier per function-block position). It is
// kept in three forms that stay in step: the bytes "~/BusMasterConfigurationPart", the same as
// hex text "SlaveBusParamSet_WholeString", and the module selector of each position
// "SlaveBusParamSet_FB1" .. "SlaveBusParamSet_FB8". The cyclic channels follow the modules.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/IPrivateDataModel.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsDataElement;

inline constexpr const char* kBusMasterConfigurationPart = "~/BusMasterConfigurationPart";
inline constexpr const char* kSlaveBusParamSetWholeString = "SlaveBusParamSet_WholeString";
inline constexpr const char* kSlaveBusParamSetFB = "SlaveBusParamSet_FB";  // followed by 1 .. 8

// The set a new instance starts with: modules 4, 4, 4, 5, 4, 4, 4, 5.
inline constexpr const char* kDefaultSlaveBusParamSet =
    "00400000000000000000000000000000000C00640A00E80100000000002042840805428408054284080541848542840805428408"
    "054284080541848500020002";

// What a totalizer position's module carries out of the master.
enum TotalizerOutputs : uint8_t {
    toNotAllowed,  // the module has no place at a totalizer position
    toNone,
    toSet,
    toMode,
    toSetAndMode,
};

struct SlaveModule {
    int32_t selector;
    const char* identifier;  // configuration identifier bytes as hex text
    bool input;              // the position delivers its 5-byte input
    TotalizerOutputs outputs;
};

// The modules a position can take, by selector 1 .. 15.
inline constexpr std::array<SlaveModule, 15> kSlaveModules{{
    {1, "00", false, toNone},
    {2, "94", true, toNotAllowed},
    {3, "14", true, toNotAllowed},
    {4, "42840805", true, toNotAllowed},
    {5, "418485", true, toNone},
    {6, "C1808485", true, toSet},
    {7, "C1818485", true, toSetAndMode},
    {8, "42848181", true, toNotAllowed},
    {9, "42848581", true, toNone},
    {10, "C280848583", true, toSet},
    {11, "C280848585", true, toMode},
    {12, "C281848587", true, toSetAndMode},
    {13, "82808582", false, toSet},
    {14, "82808584", false, toMode},
    {15, "82818586", false, toSetAndMode},
}};

// Brings the partner forms in step after element changed. A selector change is fed into the
// set only when it comes from outside the rules (level 1).
void OnSlaveBusParamSetChanged(const std::shared_ptr<clsDataElement>& element,
                               const std::shared_ptr<PXKRT02::IParameters>& parameters, int32_t level);

// Rebuilds the configuration of the whole text from the eight selectors; a position whose selector
// names no module keeps its part of the configuration.
void UpdateFunctionBlocksInWholeStr(const std::shared_ptr<PXKRT02::IParameters>& parameters);
// Writes the set's byte count into the first four digits of the whole text.
void UpdateWholeStringLength(clsDataElement& whole);
// Sets the eight selectors from the configuration of the whole text.
void DistributeValuesFromWhole(const std::shared_ptr<PXKRT02::IParameters>& parameters);

// What disagrees in the value of "~/BusMasterConfigurationPart" or "SlaveBusParamSet_WholeString"
// that element holds, where the rules would not keep it as given: a total or configuration
// length that is not the value's, a configuration that is no list of eight module identifiers,
// blocks behind it whose lengths do not end where the set does or where zero bytes alone follow
// (padding; its length is its own: what its modules, blocks and padding make), fewer bytes than the header, an ident
// number that is not the one of the PHYS/IDENT_NUMBER_SELECTOR in force (the one document gives, else the one held).
// For a position's selector, a value that names no module. nullopt for a value they keep, and for any other element.
std::optional<std::string> SlaveBusParamSetNotKept(const PXKRT02::IPrivateDataElement& element,
                                                   const PXKRT02::IParameters& parameters,
                                                   std::span<const PXKRT02::DocumentValue> document = {},
                                                   const PXKRT02::IDTMContextPtr& context = nullptr);

// A document that gives the set beside a selector of a position, or beside PHYS/IDENT_NUMBER_SELECTOR,
// which the set derives from or which derives from it: a form of the set or a position's selector
// that repeats what is held stands by the other's edit; a position's selector and the set that
// both differ from what is held and disagree on the position are two values of it, and so are
// two forms of the set that differ. A selector that names no module is left to be refused on its own.
std::vector<PXKRT02::DerivedVerdict> WeighSlaveBusParamSetValues(std::span<const PXKRT02::DocumentValue> document,
                                                                 const PXKRT02::IDTMContextPtr& context);

// Activity and bit offsets of the twenty cyclic channels from the eight selectors.
void SynchronizeChannelsWithSlaveBusParamSet(const PXKRT02::IDTMContextPtr& context);

// The ident number of the parameter data follows PHYS/IDENT_NUMBER_SELECTOR (0: the profile
// ident number, and function blocks 5 to 8 do not exist). Bytes that are neither ident number take
// the selector's on an edit of the selector, and are kept when the rules run over the whole set.
void SwitchIdentNumber(const std::shared_ptr<clsDataElement>& selector,
                       const std::shared_ptr<PXKRT02::IParameters>& parameters);

}  // namespace QDV730DTM
