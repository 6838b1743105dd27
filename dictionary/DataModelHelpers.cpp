/*
 * Builds the device's parameter collection from builder-table rows and routes later value changes
 * to the block rules. CreateDataModel empties the collection and first tries to copy the model
 * built last. Only when that fails does it build one, under a BuiltModelRecording. AddElementRow
 * sees each row that has a LangText or Computed value, so a later copy can tell whether it fits.
 * Each row gets its full description (slot, index, user level) before it is added. OnDataChanged
 * dispatches by block type, mirrors the tag pair, refreshes dependent values and passes a record's
 * communication error on to its members. ConvertElementUnit walks the three value layers through
 * the member-pointer table kLayers.
 */
#include "dictionary/DataModelHelpers.h"

#include <BuildInfo.h>

#include <cmath>
#include <optional>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/Conversions.h"
#include "core/LangTexts.h"
#include "core/Trace.h"
#include "core/clsWindowsVersion.h"
#include "datamodel/ChannelList.h"
#include "datamodel/SlaveBusParamSet.h"
#include "datamodel/clsDataModel.h"
#include "datamodel/clsPROFIBUSProfil3Units.h"
#include "dictionary/BuiltModel.h"
#include "dictionary/DataModel_DevDir.h"
#include "dictionary/DataModel_Manufacturer.h"
#include "dictionary/DataModel_P3_FB_AI.h"
#include "dictionary/DataModel_P3_FB_TOT.h"
#include "dictionary/DataModel_P3_PB.h"
#include "dictionary/DataModel_P3_TB_Coriolis.h"
#include "dictionary/Rules_PB.h"
#include "dictionary/Rules_TB.h"
#include "dictionary/ZeroPointAdjustment.h"
#include "platform/com/Error.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataModel.h"

namespace QDV730DTM {

namespace {

// Computed initial value of Is95_98_Or_Me. The context is ignored, yet the row is still noted as
// context-dependent because its kind is Computed.
com::Variant isWin9x(const PXKRT02::IDTMContextPtr&) { return com::Variant(clsWindowsVersion().Is_95_98_Or_Me()); }

// major "." minor "." revision of the library, each without leading zeros.
com::Variant libraryVersion(const PXKRT02::IDTMContextPtr&) {
    // Splits QDV_VERSION at each dot and strips the leading zeros of every part. For example,
    // "01.02.003" becomes "1.2.3". A part made only of zeros, or an empty one, becomes "0" because
    // find_first_not_of then gives npos.
    std::string text;
    std::string part;
    for (const char* p = QDV_VERSION;; ++p) {
        if (*p == '.' || *p == '\0') {
            const size_t digits = part.find_first_not_of('0');
            if (!text.empty()) text += '.';
            text += digits == std::string::npos ? "0" : part.substr(digits);
            part.clear();
            if (*p == '\0') break;
        } else {
            part += *p;
        }
    }
    return com::Variant(text);
}

// The DTM-local items made before the trace file is capped.
// clang-format off
constexpr ElementRow kFirstLocalItems[] = {
    {"~/Tag",                   kUnset, vt::VisibleString, -1, mode::NotByItself,     kUnset,               {},                                                                         iv::Blanks(32)},
    {"~/Address",               kUnset, vt::Unsigned8,      1, mode::NotByItself,     kUnset,               {.requiredUserLevel = access::Service, .rangeMin = iv::Int(0), .rangeMax = iv::Int(126)}, iv::Int(126)},
    {"~/NewAddress",            kUnset, vt::Unsigned8,      1, mode::NotByItself,     kUnset,               {.requiredUserLevel = access::Service, .rangeMin = iv::Int(0), .rangeMax = iv::Int(126)}, iv::Int(126)},
    {"InvokeId_ctl_TR_Monitor", kUnset, vt::VisibleString, -1, mode::Never,           kUnset,               {},                                                                         iv::Text("")},
    {"IsMethodRunning",         kUnset, vt::Boolean,        1, mode::Never,           kUnset,               {},                                                                         iv::Bool(false)},
    {"Is95_98_Or_Me",           kUnset, vt::Boolean,        1, mode::Never,           kUnset,               {},                                                                         iv::Computed(isWin9x)},
    {"VersionNr",               kUnset, vt::VisibleString, -1, mode::NotByItself,     kUnset,               {},                                                                         iv::Computed(libraryVersion)},
};
// Kept apart from kFirstLocalItems so that it is added after the bus-master configuration element.
// Its validity 0 makes the element start out invalid.
constexpr ElementRow kDataStatus =
    {"~/DataStatus",            kUnset, vt::Unsigned8,      1, mode::Never,           flag::ReadOnly,       {.validity = 0},                                                            iv::Empty()};
// clang-format on

bool isFunctionBlock(ProfibusBlockFlags t) { return t == pbfFunctionAIBlock || t == pbfFunctionTOTBlock; }

// prefix followed by rest, in a buffer that keeps its capacity: valid until the next call.
const std::string& joined(std::string_view prefix, std::string_view rest) {
    // One buffer per thread, so the returned reference is only overwritten by the next call on the
    // same thread. GetElement and FindElement use it at once and never keep it.
    thread_local std::string path;
    path.assign(prefix);
    path.append(rest);
    return path;
}

// The value and unit code of one value layer of an element.
struct Layer {
    // The getter and setter share one name, so the member-pointer type of each field picks the
    // overload.
    com::Variant (clsDataElement::*value)() const;
    void (clsDataElement::*setValue)(const com::Variant&);
    int32_t (clsDataElement::*unit)() const;
    void (clsDataElement::*setUnit)(int32_t);
};

// Walked in this order by ConvertElementUnit: device, transient, persistent.
constexpr Layer kLayers[] = {
    {&clsDataElement::DeviceValue, &clsDataElement::DeviceValue, &clsDataElement::nDeviceUnit,
     &clsDataElement::nDeviceUnit},
    {&clsDataElement::TransientValue, &clsDataElement::TransientValue, &clsDataElement::nTransientUnit,
     &clsDataElement::nTransientUnit},
    {&clsDataElement::PersistentValue, &clsDataElement::PersistentValue, &clsDataElement::nPersistentUnit,
     &clsDataElement::nPersistentUnit},
};

// A unit code that ConvertElementUnit treats as unknown. When either side holds it, no value is
// converted and only the code is replaced.
constexpr int32_t kUnknownUnit = 1998;

}  // namespace

// --- element factory ---------------------------------------------------------------------------

com::Variant InitValue::make(const PXKRT02::IDTMContextPtr& ctx) const {
    // Turns the table cell into the Variant kind the element must hold. Integer narrows number to
    // int16_t, and a null text counts as empty.
    switch (kind) {
        case Kind::Empty:
            return {};
        case Kind::Integer:
            return com::Variant(static_cast<int16_t>(number));
        case Kind::Long:
            return com::Variant(number);
        case Kind::Single:
            return com::Variant(static_cast<float>(real));
        case Kind::Double:
            return com::Variant(real);
        case Kind::Boolean:
            return com::Variant(number != 0);
        case Kind::Text: {
            // Text is padded and never cut. Blanks(32) gives 32 blanks, and a text longer than
            // width stays as it is.
            std::string s = text ? text : "";
            const int32_t missing = width - com::len(s);
            if (missing > 0) s.append(static_cast<size_t>(missing), ' ');
            return com::Variant(s);
        }
        case Kind::Hex: {
            com::Variant bytes;
            HexStrToByteArray(bytes, text ? text : "");
            return bytes;
        }
        case Kind::LangText: {
            // Without a context or a dictionary, keys is null and the text goes to
            // ReplaceTextVariables with no section.
            const auto dictionary = ctx ? ctx->Dictionary() : nullptr;
            const auto keys = dictionary ? dictionary->GetSection("keys") : nullptr;
            return com::Variant(ReplaceTextVariables(text ? text : "", ctx, keys));
        }
        case Kind::Computed:
            // A Computed value with no function yields Empty.
            return compute ? compute(ctx) : com::Variant();
    }
    // Reached only for a kind outside the enum.
    return {};
}

// Looked up by value type 1 to 16; slot 0 of the table is never read. For example, type 9 gives 8
// and type 14 gives -1. Any type outside 1..16 gives 0.
int32_t FactoryValueTypeLength(int32_t valueType) {
    // Octet strings (0) and visible strings (-1) get their length from the builder.
    static constexpr int32_t kLengths[] = {0, 0, 1, 2, 3, 2, 3, 4, 4, 8, 1, 8, 8, 17, -1, 0, 4};
    return valueType >= 1 && valueType <= 16 ? kLengths[valueType] : 0;
}

namespace {

// What the factory gives an element before its builder sets anything.
ElementDescription factoryDescription(std::string path, com::Variant initialValue, int32_t valueType, int32_t length) {
    // Starts every element with mode FactoryDefault, user level Anyone and a plain control.
    // Builders change these afterwards.
    ElementDescription d;
    d.name = std::move(path);
    d.initial = std::move(initialValue);
    d.valueType = valueType;
    // Only a negative length is replaced by the type's length; 0 stays 0.
    const int32_t n = length < 0 ? FactoryValueTypeLength(valueType) : length;
    d.valueTypeLength = n;
    // An octet string with length n of 4 and a scalar initial 0 becomes four zero bytes. The bus
    // configuration at buildDataModel is already an array with length 0, so it stays as given.
    if (valueType == vt::OctetString) {
        // A single byte value stands for an array of that byte.
        if (!d.initial.isEmpty() && !d.initial.isArray() && n >= 1)
            d.initial = com::Variant(std::vector<uint8_t>(static_cast<size_t>(n), d.initial.toByte()));
        d.rawByteOrder = true;
    } else {
        d.rawByteOrder = false;
    }
    d.elementMode = em::FactoryDefault;
    d.requiredUserLevel = access::Anyone;
    d.controlType = ctl::Plain;
    return d;
}

// Slot and index from block type, block number and relative index; false for an element
// outside the blocks, which keeps its own.
bool slotAndIndexOf(ProfibusBlockFlags blockType, int16_t blockNumber, int16_t relIndex, int16_t& slot,
                    int16_t& index) {
    // Blocks are counted from index 16 within their slot; the device directory starts at 0 in slot
    // 1. For example, a transducer-block element with relative index 8 gets slot 9 and index 24. A
    // function block's slot is its block number.
    int32_t offset = 16;
    switch (blockType) {
        case pbfDeviceDirectory:
            slot = 1;
            offset = 0;
            break;
        case pbfPhysicalBlock:
            slot = 0;
            break;
        case pbfTransducerBlock:
            slot = 9;
            break;
        case pbfFunctionAIBlock:
        case pbfFunctionTOTBlock:
            slot = blockNumber;
            break;
        default:
            return false;
    }
    index = static_cast<int16_t>(relIndex + offset);
    return true;
}

// The user level the finished model gives an element of a function block.
bool takesServiceLevel(ProfibusBlockFlags blockType, int16_t blockNumber, const std::string& name) {
    // Compared with the AI prefix only: a totalizer's ST_REV gets the service level too.
    if (!isFunctionBlock(blockType)) return false;
    // Every function-block element takes the service level, except one whose name is exactly the
    // AI prefix of its block number followed by ST_REV. The cheap ends_with test spares the
    // IsPathOf call for all other names.
    constexpr std::string_view kKept = "ST_REV";
    return !name.ends_with(kKept) || !IsPathOf(name, GetPathFunctionBlockAI(blockNumber), kKept);
}

// The element of description d, added to the collection; its description is the one other
// instances hold when it is equal.
std::shared_ptr<clsDataElement> addElement(PXKRT02::IParameters& parameters, ElementDescription d,
                                           const com::Variant& before, const com::Variant& after) {
    // The element is told the collection's count from before it is added.
    auto e = std::make_shared<clsDataElement>(std::move(d), static_cast<size_t>(parameters.Count()));
    parameters.Add(e, before, after);
    return e;
}

}  // namespace

// Factory defaults only. Callers set the remaining properties through the element's setters after
// it is in the collection.
std::shared_ptr<clsDataElement> AddDataElement(PXKRT02::IParameters& parameters, const std::string& path,
                                               const com::Variant& initialValue, int32_t valueType, int32_t length,
                                               const com::Variant& before, const com::Variant& after) {
    return addElement(parameters, factoryDescription(path, initialValue, valueType, length), before, after);
}

std::shared_ptr<clsDataElement> AddElementRow(const PXKRT02::IDTMContextPtr& ctx, PXKRT02::IParameters& parameters,
                                              const std::string& prefix, ProfibusBlockFlags blockType,
                                              int16_t blockNumber, const ElementRow& row) {
    // A null path becomes an Empty Variant, which means no placement is given.
    const auto placement = [&prefix](const char* path) { return path ? com::Variant(prefix + path) : com::Variant(); };
    // The whole description first, with what the finished model gives it (slot, index, user
    // level), so that it is the one other instances share and nothing is copied later.
    ElementDescription d = factoryDescription(prefix + row.path, row.initial.make(ctx), row.valueType, row.length);
    const ElementProps& p = row.props;
    d.elementMode = row.mode;
    // Only rows with a relative index belong to the block. The others keep the default block type
    // and number, for which slotAndIndexOf changes nothing.
    if (row.relIndex != kUnset) {
        d.blockType = static_cast<int8_t>(blockType);
        d.blockNumber = blockNumber;
        d.relIndex = static_cast<int16_t>(row.relIndex);
    }
    if (p.dataPosition != kUnset) d.dataPosition = static_cast<int16_t>(p.dataPosition);
    if (p.controlType != kUnset) d.controlType = p.controlType;
    if (p.requiredUserLevel != kUnset) d.requiredUserLevel = p.requiredUserLevel;
    if (p.nInitUnit != kUnset) d.nInitUnit = p.nInitUnit;
    // -1 keeps the factory's byte order, so octet strings stay raw.
    if (p.rawByteOrder >= 0) d.rawByteOrder = p.rawByteOrder != 0;
    // A range is only looked at when rangeMin is set; a rangeMax alone is ignored. When both make
    // Empty values, no range is added.
    if (p.rangeMin.kind != InitValue::Kind::Empty) {
        com::Variant minimum = p.rangeMin.make(ctx);
        com::Variant maximum = p.rangeMax.make(ctx);
        if (!minimum.isEmpty() || !maximum.isEmpty()) d.ranges.emplace_back(std::move(minimum), std::move(maximum));
    }
    if (p.secret) d.secret = true;
    const auto type = static_cast<ProfibusBlockFlags>(d.blockType);
    // The same rules the final pass of buildDataModel applies, given here already, so the
    // description held in the collection is complete.
    slotAndIndexOf(type, d.blockNumber, d.relIndex, d.slot, d.index);
    if (takesServiceLevel(type, d.blockNumber, d.name)) d.requiredUserLevel = access::Service;

    auto e = addElement(parameters, std::move(d), placement(row.before), placement(row.after));
    // Only these two kinds can differ between instances, so only they are recorded for
    // CopyBuiltModel to compare.
    if (row.initial.kind == InitValue::Kind::LangText || row.initial.kind == InitValue::Kind::Computed)
        NoteContextDependentRow(*e, row.initial);
    // Status flags, optional mark and validity are set on the element after it is added, not in
    // its description.
    if (row.flags != kUnset) e->StatusFlags(row.flags);
    if (p.paramOptional) e->ParamOptional(true);
    if (p.validity >= 0) e->Validity(p.validity != 0);
    // Registering a unit text needs the model's unit table. Without one the row throws
    // ObjectVariableNotSet, after the element has already been added.
    if (p.unitText) {
        const auto units = ModelUnitTable(parameters);
        if (!units)
            throw com::Error(com::err::ObjectVariableNotSet, "AddElementRow", "The data model has no unit table");
        units->SetUnitInformation(e->nInitUnit(), 0, 0, p.unitText, "help");
    }
    return e;
}

// Rows are added in table order, so a row's before or after placement can only name an element
// added earlier.
void AddElementRows(const PXKRT02::IDTMContextPtr& ctx, PXKRT02::IParameters& parameters, const std::string& prefix,
                    ProfibusBlockFlags blockType, int16_t blockNumber, std::span<const ElementRow> rows) {
    for (const auto& row : rows) AddElementRow(ctx, parameters, prefix, blockType, blockNumber, row);
}

// --- model assembly ------------------------------------------------------------------------------

const ModelAssembly& DictionaryAssembly() {
    // One assembly for the process. Only the lambda makes a new ZeroPointAdjustment on each call.
    static constexpr ModelAssembly assembly{
        &CreateDataModel, &OnDataChanged, &RefreshDependentValues, &DownloadPlace_PhysicalBlock,
        []() -> std::shared_ptr<com::Object> { return std::make_shared<ZeroPointAdjustment>(); }};
    return assembly;
}

namespace {
void buildDataModel(const PXKRT02::IDTMContextPtr& ctx, PXKRT02::IParameters& parameters);
}  // namespace

// The order matters: the collection is cleared first because CopyBuiltModel only fills an empty
// one. The recording must live for the whole build so that it sees every context-dependent row.
// Cyclic channels are made on both paths.
void CreateDataModel(const PXKRT02::IDTMContextPtr& ctx) {
    const auto parameters = ctx->Parameters();
    parameters->Clear();
    ApplyTraceFileSizeLimit();
    if (!CopyBuiltModel(ctx)) {
        BuiltModelRecording recording;
        buildDataModel(ctx, *parameters);
        recording.Keep(ctx);
    }
    CreateCyclicChannels(ctx);
}

namespace {

// The order of additions is the order of the collection. The device directory must exist before
// its block counts are read.
void buildDataModel(const PXKRT02::IDTMContextPtr& ctx, PXKRT02::IParameters& parameters) {
    AddElementRows(ctx, parameters, "", pbfNoneBlock, -1, kFirstLocalItems);

    com::Variant configuration;
    // The same configuration feeds both the octet-string element and the hex text of the
    // whole-string element.
    HexStrToByteArray(configuration, kDefaultSlaveBusParamSet);
    // No length of its own: the set is as long as its modules make it, and its rules judge it.
    auto bus = AddDataElement(parameters, kBusMasterConfigurationPart, configuration, vt::OctetString, 0);
    bus->RequiredUserLevel(access::Service);
    bus->ElementMode(em::CountsForSaved);
    AddElementRow(ctx, parameters, "", pbfNoneBlock, -1, kDataStatus);

    // The directory elements must exist before GetElement reads Number_FB and Number_TB below;
    // otherwise GetElement throws.
    CreateModel_DeviceDirectory(parameters);

    // The counts are the directory's own, not what a device or a project may later hold.
    const int16_t functionBlocks =
        GetElement(parameters, "DEVICE_DIR/Comp_List_Dir_Entries/Number_FB")->InitialValue().toInteger();
    const int16_t transducerBlocks =
        GetElement(parameters, "DEVICE_DIR/Comp_List_Dir_Entries/Number_TB")->InitialValue().toInteger();

    // Always eight positions: a position beyond the directory's blocks is there but invalid.
    for (int16_t n = 1; n <= 8; ++n) {
        // Positions 4 and 8 are the totalizers, with initial 5; the others get 4. The
        // function-block loop below uses the same positions.
        const bool totalizer = n == 4 || n == 8;
        auto e = AddDataElement(parameters, kSlaveBusParamSetFB + std::to_string(n),
                                com::Variant(int16_t{totalizer ? int16_t{5} : int16_t{4}}), vt::Unsigned8, 1);
        // With 3 function blocks, for example, positions 4 to 8 exist but are invalid.
        if (n > functionBlocks) e->Validity(false);
        e->RequiredUserLevel(access::Specialist);
        e->ElementMode(em::CountsForSaved);
        e->ControlType(ctl::Enumerated);
    }
    // Write-protected text copy of the default configuration, as made by ByteArrayToHexStr.
    auto whole = AddDataElement(parameters, kSlaveBusParamSetWholeString,
                                com::Variant(ByteArrayToHexStr(configuration)), vt::VisibleString, -1);
    whole->RequiredUserLevel(access::Specialist);
    whole->ElementMode(em::CountsForSaved);
    whole->StatusFlags(sf::WriteProtected);

    CreateModel_PhysicalBlock(0, ctx);
    CreateModel_ManuSpecPhysicalBlock(0, ctx);

    // A count of 0 or less adds no transducer block.
    for (int16_t n = 1; n <= transducerBlocks; ++n) {
        CreateModel_TransducerBlock(n, ctx);
        CreateModel_TransducerBlockManu(n, ctx);
    }

    for (int16_t n = 1; n <= functionBlocks; ++n) {
        const bool totalizer = n == 4 || n == 8;
        // Records under "~/BLOCK/n" whether position n is a TOT or an AI block. The mode Never
        // keeps it out of transfers.
        auto kind = AddDataElement(parameters, "~/BLOCK/" + std::to_string(n), com::Variant(totalizer ? "TOT" : "AI"),
                                   vt::VisibleString, -1);
        kind->ElementMode(mode::Never);
        if (totalizer)
            CreateModel_FunctionBlockTOT(n, com::Variant(), ctx);
        else
            CreateModel_FunctionBlockAI(n, ctx);
    }

    // Covers elements added through AddDataElement or by builders that set their block afterwards.
    // It also removes the Dynamic (Polled) flag from every element, including the ones rows gave
    // it.
    for (const auto& item : parameters.Elements()) {
        const auto e = AsDataElement(item);
        if (!e) continue;
        SetSlotAndIndex(*e);
        e->StatusFlags(e->StatusFlags() & ~sf::Dynamic);
        if (takesServiceLevel(e->BlockType(), e->BlockNumber(), e->Name())) e->RequiredUserLevel(access::Service);
    }
}

}  // namespace

// An element outside the blocks keeps whatever slot and index it already has.
void SetSlotAndIndex(clsDataElement& element) {
    int16_t slot = 0;
    int16_t index = 0;
    if (!slotAndIndexOf(element.BlockType(), element.BlockNumber(), element.RelIndex(), slot, index)) return;
    element.Slot(slot);
    element.index(index);
}

// --- change dispatch -------------------------------------------------------------------------------

std::shared_ptr<clsDataElement> GetElement(const PXKRT02::IParameters& parameters, const std::string& path) {
    // Throws TypeMismatch whenever the item is not one of the DTM's data elements, that is, when
    // AsDataElement gives null.
    auto e = AsDataElement(parameters.Item(path));
    if (!e) throw com::Error(com::err::TypeMismatch, "GetElement", "\"" + path + "\" is no data element");
    return e;
}

std::shared_ptr<clsDataElement> GetElement(const PXKRT02::IParameters& parameters, std::string_view prefix,
                                           std::string_view rest) {
    // The joined buffer is only read inside this call, before the next joined call on this thread.
    return GetElement(parameters, joined(prefix, rest));
}

std::shared_ptr<clsDataElement> FindElement(const PXKRT02::IParameters& parameters, std::string_view prefix,
                                            std::string_view rest) {
    // Returns null instead of throwing when the item is not a data element.
    return AsDataElement(parameters.Find(joined(prefix, rest)));
}

// Builds the strings for block numbers 0 to 15 up front.
BlockPaths::BlockPaths(std::string_view head, std::string_view tail) : head_(head), tail_(tail) {
    for (size_t n = 0; n < usual_.size(); ++n) usual_[n] = make(static_cast<int16_t>(n));
}

std::string BlockPaths::make(int16_t n) const { return head_ + std::to_string(n) + tail_; }

// Numbers 0 to 15 come lock-free from the array. Any other number, negative ones too, is built
// once under the mutex and stored in the map. References to std::map entries survive later
// inserts, so the returned string lives as long as this object. For example, head "A/", tail "/"
// and n 20 give "A/20/".
const std::string& BlockPaths::operator[](int16_t n) const {
    if (n >= 0 && static_cast<size_t>(n) < usual_.size()) return usual_[static_cast<size_t>(n)];
    const std::lock_guard lock(guard_);
    auto it = others_.find(n);
    if (it == others_.end()) it = others_.emplace(n, make(n)).first;
    return it->second;
}

void OnDataChanged(const std::shared_ptr<clsDataElement>& element, const PXKRT02::IDTMContextPtr& ctx, int32_t level) {
    // Built once, on first call.
    static const std::string kIdentNumberSelector = "PHYS/IDENT_NUMBER_SELECTOR";
    if (!element) return;
    const auto parameters = ctx->Parameters();
    // Function blocks 5 to 8 do not exist while the device runs the profile ident number.
    if (element->Slot() > 4 && isFunctionBlock(element->BlockType()) &&
        com::equals(parameters->Item(kIdentNumberSelector)->TransientValue(), com::Variant(int16_t{0})))
        return;

    int16_t blockNumber = element->BlockNumber();
    // Physical, transducer and totalizer changes go to two rules each; AI changes go to one.
    switch (element->BlockType()) {
        case pbfPhysicalBlock:
            OnChange_PhysicalBlock(element, parameters);
            OnChange_ManuSpecPhysicalBlock(element, parameters);
            break;
        case pbfTransducerBlock:
            OnChange_TransducerBlock(blockNumber, element, ctx);
            OnChange_TransducerBlockManu(blockNumber, element, ctx);
            break;
        case pbfFunctionAIBlock:
            OnChange_FunctionBlockAI(blockNumber, element, ctx);
            break;
        case pbfFunctionTOTBlock:
            OnChange_FunctionBlockTOT(blockNumber, element, ctx);
            OnChange_ManuSpecFunctionBlockTOT(blockNumber, element, ctx);
            break;
        default:
            break;
    }

    // The device tag exists twice; only a change from outside the rules is mirrored, so the
    // copy (which comes back one level deeper) is not copied back.
    const std::string& name = element->Name();
    std::shared_ptr<clsDataElement> mirror;
    // Tag item to tag parameter only at level 1 and outside an update. Parameter to item needs
    // only level 1, so the copy arriving one level deeper stops the loop.
    if (name == kTagItem && level == 1 && !parameters->IsUpdating())
        mirror = GetElement(*parameters, kTagParameter);
    else if (name == kTagParameter && level == 1)
        mirror = GetElement(*parameters, kTagItem);
    if (mirror) {
        // Every value layer and the stored-value fault are copied before the single change notice.
        mirror->DeviceValue(element->DeviceValue());
        mirror->TransientValue(element->TransientValue());
        mirror->StoredValueFault(element->StoredValueFault());  // a copy the tag cannot hold is unfit too
        mirror->PersistentValue(element->PersistentValue());
        parameters->NotifyChanged(mirror, "");
    }

    // The rules below may give the element new texts, and with them a new description: the name
    // is taken first where it is still needed afterwards.
    const std::string record = !name.empty() && name.back() == '/' ? name : std::string();
    RefreshDependentValues(element, parameters, false);
    OnSlaveBusParamSetChanged(element, parameters, level);

    // A record's communication error belongs to the members that are only read with it.
    if (!record.empty()) {
        // Only the communication-error bits are taken from the record. Members that are both
        // uploaded and downloaded, the element itself and non-data items are skipped. A member is
        // only announced when its flags really changed.
        const int32_t error = element->StatusFlags() & sf::CommErrorMask;
        for (const auto& child : parameters->GetChildren(record)) {
            const auto member = AsDataElement(child);
            if (!member || member == element) continue;
            if ((member->ElementMode() & (em::Upload | em::Download)) == (em::Upload | em::Download)) continue;
            const int32_t old = member->StatusFlags();
            member->StatusFlags((old & ~sf::CommErrorMask) | error);
            if (member->StatusFlags() != old) parameters->NotifyChanged(member, "");
        }
    }
}

// Routes to each block's read-time rules. A com::Error from them is only traced; any other
// exception passes through.
void RefreshDependentValues(const std::shared_ptr<clsDataElement>& element,
                            const std::shared_ptr<PXKRT02::IParameters>& parameters, bool bLanguageChanged) {
    if (!element) return;
    try {
        switch (element->BlockType()) {
            case pbfPhysicalBlock:
                OnRead_ManuSpecPhysicalBlock(element, parameters, bLanguageChanged);
                break;
            case pbfTransducerBlock:
                OnRead_ManuSpecTransducerBlock(element, parameters, bLanguageChanged);
                break;
            case pbfFunctionAIBlock:
                OnRead_FunctionBlockAI(element, parameters, bLanguageChanged);
                OnRead_ManuSpecFunctionBlockAI(element, parameters, bLanguageChanged);
                break;
            case pbfFunctionTOTBlock:
                OnRead_ManuSpecFunctionBlockTOT(element, parameters, bLanguageChanged);
                break;
            default:
                break;
        }
    } catch (const com::Error&) {
        WriteTrace("Validate Attributes", "Error at element " + element->Name(), nullptr);
    }
}

// For each layer, the element's unit code is compared with the value unitElement holds in that
// layer. If they differ, the value is converted when possible, the new code is stored and the
// result becomes true.
bool ConvertElementUnit(const std::shared_ptr<PXKRT02::IPrivateDataModel>& dataModel, clsDataElement& element,
                        const clsDataElement& unitElement) {
    bool changed = false;
    for (const auto& layer : kLayers) {
        const com::Variant newUnit = (unitElement.*layer.value)();
        const int32_t oldUnit = (element.*layer.unit)();
        const com::Variant differs = com::compare(com::Variant(oldUnit), newUnit);
        // An equal or undecidable comparison (a null result) leaves the layer untouched.
        if (differs.isNull() || differs.toLong() == 0) continue;

        const com::Variant value = (element.*layer.value)();
        // The model is asked last, only of a value that would be converted: most calls find every
        // unit as it was.
        if (oldUnit != kUnknownUnit && (unitElement.*layer.unit)() != kUnknownUnit && !value.isEmpty() &&
            !IsInvalidFloat(value) && com::isNumeric(value) && !ProcessingCompleteValidation(dataModel)) {
            // Conversion needs the unit table of the data model; without it the call throws.
            const auto owner = com::query<IUnitTableOwner>(dataModel);
            const auto units = owner ? owner->PROFIBUSProfil3Units() : nullptr;
            if (!units) throw com::Error(com::err::ObjectVariableNotSet, "ConvertElementUnit");
            // The value goes through its text to a double. The converted result is written back as
            // a Single, and the unit code is replaced even when no value was converted.
            const double v = com::Variant(value.toString()).toDouble();
            const double converted = units->CalculateUnitValue(v, oldUnit, newUnit.toLong());
            (element.*layer.setValue)(com::Variant(com::Variant(converted).toSingle()));
        }
        (element.*layer.setUnit)(newUnit.toInteger());
        changed = true;
    }
    return changed;
}

// NaN and both infinities count; every other Variant type, strings included, gives false.
bool IsInvalidFloat(const com::Variant& value) {
    switch (value.type()) {
        case com::VarType::Single:
            return !std::isfinite(value.asSingle());
        case com::VarType::Double:
            return !std::isfinite(value.asDouble());
        default:
            return false;
    }
}

// Strings are never formatted with an exponent, even numeric ones. 1000000 and -1000000 need an
// exponent; 999999 does not.
bool NeedsExponentFormat(const com::Variant& value) {
    constexpr double kPlainLimit = 999999;
    if (!com::isNumeric(value) || value.isString()) return false;
    const double d = value.toDouble();
    return d > kPlainLimit || d < -kPlainLimit;
}

// Left empty: a change of an edit binding needs nothing here.
void OnParamLinkChange(const std::shared_ptr<clsDataElement>&, const std::shared_ptr<PXKRT02::IParameters>&) {}

// Left empty: setting channel parameters needs nothing here.
void OnChannelParametersSet(const com::ObjectPtr&, const PXKRT02::IDTMContextPtr&) {}

}  // namespace QDV730DTM
