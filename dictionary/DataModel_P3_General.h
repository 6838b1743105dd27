#pragma once
// Element groups that recur in several blocks: the block object record, the pages' block index,
// the head of the physical and transducer blocks, the alarm records of a function block, view 1,
// a manufacturer measured value with its status, unit and limits, the copy of an element into a
// view record, one manufacturer parameter of the transducer block, and the defaults a function
// block takes from the transducer variable it reads.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "datamodel/clsDataElement.h"
#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

// What the block objects announce: the kind of block, the number of parameters from index 16
// on, and view 1, which sits at the same index in every slot.
namespace blk {
inline constexpr int16_t kPhysical = 1;
inline constexpr int16_t kFunction = 2;
inline constexpr int16_t kTransducer = 3;
inline constexpr int16_t kPhysicalParameters = 84;
inline constexpr int16_t kTransducerParameters = 212;
inline constexpr int16_t kAnalogInputParameters = 36;
inline constexpr int16_t kTotalizerParameters = 26;
inline constexpr int16_t kView1Index = 240;
// Address of view 1 in a block object: slot in the high byte.
constexpr int16_t View1Address(int16_t slot) { return static_cast<int16_t>(slot * 256 + kView1Index); }
}  // namespace blk

// The 13 elements of prefix "BLK_OBJ/" (a "/" is appended to prefix when missing).
void CreateBlockObject(PXKRT02::IParameters& parameters, std::string prefix, ProfibusBlockFlags blockType,
                       int16_t blockNumber, const com::Variant& blockObject, const com::Variant& parentClass,
                       const com::Variant& blockClass, const com::Variant& numberOfParameters,
                       const com::Variant& addressOfView1);

// prefix "BlockIndex": the block number for the pages, never exchanged with the device.
std::shared_ptr<clsDataElement> CreateBlockIndex(PXKRT02::IParameters& parameters, const std::string& prefix,
                                                 int16_t blockNumber);

// ST_REV to ALARM_SUM (relative indexes 1 to 7) of the physical and the transducer block;
// tagUserLevel is the user level TAG_DESC requires.
void CreateBlockHead(PXKRT02::IParameters& parameters, const std::string& prefix, ProfibusBlockFlags blockType,
                     int16_t blockNumber, int32_t tagUserLevel);

// The four alarm records of a function block (HI_HI_ALM, HI_ALM, LO_ALM, LO_LO_ALM) at
// firstRelIndex and the three indexes after it, their values in unit.
void CreateFunctionBlockAlarms(PXKRT02::IParameters& parameters, const std::string& prefix,
                               ProfibusBlockFlags blockType, int16_t blockNumber, int16_t firstRelIndex, int32_t unit);

// A member of view 1: a copy of the element source of the block (both behind the block prefix).
struct ViewMember {
    const char* path;
    const char* source;
    int16_t dataPosition;
};
// View 1 of a block at relative index 224: the record viewPath ("VIEW1/" or "MANU/VIEW1/"),
// copies of the block head every view starts with (13 bytes), then the block's own members.
void CreateView1(PXKRT02::IParameters& parameters, const std::string& prefix, ProfibusBlockFlags blockType,
                 int16_t blockNumber, const std::string& viewPath, std::span<const ViewMember> members);

// The record prefix "MANU/" name "/" with Value and Status at relIndex, and name "_UNITS",
// "_LO_LIMIT", "_HI_LIMIT" at the three indexes after it.
void CreateManuMeasuredValue(int16_t blockNumber, const std::string& prefix, PXKRT02::IParameters& parameters,
                             int16_t relIndex, const std::string& name, int16_t unit, float loLimit, float hiLimit,
                             bool writableUnits);

// A copy of the element at templatePath under newPath, appended to the collection. A secret
// template gives a secret copy.
std::shared_ptr<clsDataElement> CloneDataElement(PXKRT02::IParameters& parameters, const std::string& newPath,
                                                 const std::string& templatePath, int16_t relIndex,
                                                 int16_t dataPosition);

// One manufacturer parameter of transducer block blockNumber. Range 0 is set only when both
// bounds are given.
std::shared_ptr<clsDataElement> CreateParameterElement(const std::string& path, int16_t relIndex, int32_t valueType,
                                                       const com::Variant& initialValue, int16_t blockNumber,
                                                       PXKRT02::IParameters& parameters,
                                                       const std::optional<com::Variant>& minimum,
                                                       const std::optional<com::Variant>& maximum, bool writable,
                                                       bool dynamic, int32_t controlType, int16_t unit, int16_t length);

// The channel, unit and default limits of a function block by its selector (the AI and
// totalizer builders pass their block number), from the limits of transducer block 1.
void SetUnitDependentLimits(const PXKRT02::IDTMContextPtr& ctx, int16_t selector, com::Variant& channel,
                            com::Variant& unitCode, com::Variant& unitText, com::Variant& lowerLimit,
                            com::Variant& upperLimit, com::Variant& zero, com::Variant& upperLimitCopy);

}  // namespace QDV730DTM
