#pragma once
// The parameter dictionary's core: the element factory, the builder-table rows every block
// builder is written in, the model assembly, the slot/index rule and the dispatch of value
// changes to the block rules.

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "datamodel/ModelAssembly.h"
#include "datamodel/clsDataElement.h"
#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsPROFIBUSProfil3Units;

// A builder-table cell that is not set ("-" in a table).
inline constexpr int32_t kUnset = std::numeric_limits<int32_t>::min();

// The element modes the builder tables use: how an element takes part in transfers.
namespace mode {
inline constexpr int32_t Never = 0;                                    // DTM-local, never transferred
inline constexpr int32_t RecordRead = em::Upload;                      // a record node read as a whole
inline constexpr int32_t RecordReadWrite = em::Upload | em::Download;  // a record node read and written
inline constexpr int32_t NotByItself = em::FactoryDefault;             // moves with its record, or derived
inline constexpr int32_t Read = NotByItself | em::Upload;              // read from the device
inline constexpr int32_t ReadWrite = Read | em::Download;              // read and written
inline constexpr int32_t ReadCommand = Read | em::DeviceCommand;       // read, written only as a command
inline constexpr int32_t Command = ReadWrite | em::DeviceCommand;      // read and written as a command
}  // namespace mode

// The status-flag words the builder tables start elements with.
namespace flag {
inline constexpr int32_t ReadOnly = sf::WriteProtected;
inline constexpr int32_t Polled = sf::Dynamic;
inline constexpr int32_t ReadOnlyPolled = sf::WriteProtected | sf::Dynamic;
}  // namespace flag

// Edit-control kinds of an element.
namespace ctl {
inline constexpr int32_t Plain = 1;
inline constexpr int32_t Enumerated = 3;
inline constexpr int32_t BitField = clsDataElement::kBitFieldControl;
}  // namespace ctl

// The lowest user levels that may download or command an element.
namespace access {
inline constexpr int32_t Anyone = 1;
inline constexpr int32_t Service = 2;
inline constexpr int32_t Specialist = 3;
}  // namespace access

// True when name is prefix followed by rest; the rules ask this of every element they see, so
// the path is never built for it.
inline bool IsPathOf(std::string_view name, std::string_view prefix, std::string_view rest) {
    return name.size() == prefix.size() + rest.size() && name.starts_with(prefix) && name.ends_with(rest);
}

// The path prefixes of one kind of block by block number, each built once: the rules ask for
// them on every change they look at.
class BlockPaths {
  public:
    BlockPaths(std::string_view head, std::string_view tail);
    // head n tail; stays valid as long as the process.
    const std::string& operator[](int16_t n) const;

  private:
    std::string make(int16_t n) const;
    std::string head_;
    std::string tail_;
    std::array<std::string, 16> usual_;  // 0 .. 15, every block a device has
    mutable std::mutex guard_;
    mutable std::map<int16_t, std::string> others_;
};

// The initial value of a table row, in the Variant kind the element must hold.
struct InitValue {
    enum class Kind : uint8_t { Empty, Integer, Long, Single, Double, Boolean, Text, Hex, LangText, Computed };
    using Compute = com::Variant (*)(const PXKRT02::IDTMContextPtr& ctx);

    Kind kind = Kind::Empty;
    int32_t number = 0;
    double real = 0;
    const char* text = nullptr;
    int32_t width = 0;  // Text: padded with blanks to this many characters
    Compute compute = nullptr;

    com::Variant make(const PXKRT02::IDTMContextPtr& ctx) const;
};

// Short constructors for the tables.
namespace iv {
constexpr InitValue Empty() { return {}; }
constexpr InitValue Int(int16_t v) { return {InitValue::Kind::Integer, v}; }
constexpr InitValue Lng(int32_t v) { return {InitValue::Kind::Long, v}; }
constexpr InitValue Sng(double v) { return {InitValue::Kind::Single, 0, v}; }
constexpr InitValue Dbl(double v) { return {InitValue::Kind::Double, 0, v}; }
constexpr InitValue Bool(bool v) { return {InitValue::Kind::Boolean, v ? 1 : 0}; }
// text, padded with blanks to width characters.
constexpr InitValue Text(const char* text, int32_t width = 0) { return {InitValue::Kind::Text, 0, 0, text, width}; }
constexpr InitValue Blanks(int32_t n) { return Text("", n); }
// A byte array from hex text, two digits a byte.
constexpr InitValue Hex(const char* hex) { return {InitValue::Kind::Hex, 0, 0, hex}; }
// text with its "$(key)" references replaced from the dictionary's "keys" section, in the
// language in force while the model is built.
constexpr InitValue LangText(const char* text) { return {InitValue::Kind::LangText, 0, 0, text}; }
constexpr InitValue Computed(InitValue::Compute fn) { return {InitValue::Kind::Computed, 0, 0, nullptr, 0, fn}; }
}  // namespace iv

// The "other properties" column of a builder table; unset fields keep the factory's value.
struct ElementProps {
    int32_t dataPosition = kUnset;
    int32_t controlType = kUnset;
    int32_t requiredUserLevel = kUnset;
    int32_t nInitUnit = kUnset;
    bool paramOptional = false;
    int8_t rawByteOrder = -1;  // -1: the factory's
    int8_t validity = -1;      // -1: unchanged
    // Range 0, set when rangeMin is not Empty.
    InitValue rangeMin{};
    InitValue rangeMax{};
    // Registers nInitUnit in the model's unit table with this text and the help key "help".
    const char* unitText = nullptr;
    // A password: its value never leaves the element in clear.
    bool secret = false;
};

// One row of a builder table: the columns path, RelIndex, type, length, mode, flags, other
// properties, initial value, and the placement. A row with a RelIndex belongs to the block the
// table is applied to (BlockType and BlockNumber are set); one without keeps the defaults.
struct ElementRow {
    const char* path;
    int32_t relIndex;
    int32_t valueType;
    int32_t length;
    int32_t mode;
    int32_t flags;
    ElementProps props;
    InitValue initial;
    // Paths behind the block prefix that the element is placed directly before or after.
    const char* before = nullptr;
    const char* after = nullptr;
};

// --- element factory ---------------------------------------------------------------------------

// The raw length of a type when a builder gives a negative one.
int32_t FactoryValueTypeLength(int32_t valueType);

// Makes one element with the factory defaults and adds it to the collection, directly before
// or after the named element when one is given (Empty: not given).
std::shared_ptr<clsDataElement> AddDataElement(PXKRT02::IParameters& parameters, const std::string& path,
                                               const com::Variant& initialValue, int32_t valueType, int32_t length,
                                               const com::Variant& before = {}, const com::Variant& after = {});

// Makes the element of one table row under prefix and gives it the row's properties.
std::shared_ptr<clsDataElement> AddElementRow(const PXKRT02::IDTMContextPtr& ctx, PXKRT02::IParameters& parameters,
                                              const std::string& prefix, ProfibusBlockFlags blockType,
                                              int16_t blockNumber, const ElementRow& row);
// The same for every row of a table, in table order.
void AddElementRows(const PXKRT02::IDTMContextPtr& ctx, PXKRT02::IParameters& parameters, const std::string& prefix,
                    ProfibusBlockFlags blockType, int16_t blockNumber, std::span<const ElementRow> rows);

// --- model assembly ------------------------------------------------------------------------------

// The model's builder and rules as the data model is made with them.
const ModelAssembly& DictionaryAssembly();

void CreateDataModel(const PXKRT02::IDTMContextPtr& context);
void OnDataChanged(const std::shared_ptr<clsDataElement>& element, const PXKRT02::IDTMContextPtr& context,
                   int32_t level);
void RefreshDependentValues(const std::shared_ptr<clsDataElement>& element,
                            const std::shared_ptr<PXKRT02::IParameters>& parameters, bool bLanguageChanged);

// Slot and index of an element from its block type, block number and relative index.
void SetSlotAndIndex(clsDataElement& element);

// --- change dispatch -------------------------------------------------------------------------------

// The element of an exact path as the DTM's element class; raises when the collection has no
// such element or it is of another kind.
std::shared_ptr<clsDataElement> GetElement(const PXKRT02::IParameters& parameters, const std::string& path);
// The same for the path prefix followed by rest.
std::shared_ptr<clsDataElement> GetElement(const PXKRT02::IParameters& parameters, std::string_view prefix,
                                           std::string_view rest);
// The element of the path prefix followed by rest when it is one of ours, else nullptr.
std::shared_ptr<clsDataElement> FindElement(const PXKRT02::IParameters& parameters, std::string_view prefix,
                                            std::string_view rest);

// Converts the device, transient and persistent value of element into the unit codes that
// unitElement holds in the same layers, and records the new codes. Announces nothing; says
// whether any layer had another unit.
bool ConvertElementUnit(const std::shared_ptr<PXKRT02::IPrivateDataModel>& dataModel, clsDataElement& element,
                        const clsDataElement& unitElement);

// True for a number that the display formats of the block rules show with an exponent.
bool NeedsExponentFormat(const com::Variant& value);

// True for a Single or Double that is not a finite number.
bool IsInvalidFloat(const com::Variant& value);

// Hooks of the edit binding and the channel object; nothing to do for this device.
void OnParamLinkChange(const std::shared_ptr<clsDataElement>& element,
                       const std::shared_ptr<PXKRT02::IParameters>& parameters);
void OnChannelParametersSet(const com::ObjectPtr& channel, const PXKRT02::IDTMContextPtr& ctx);

}  // namespace QDV730DTM
