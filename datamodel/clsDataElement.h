#pragma once
// One parameter of the data set: identity and address, four values with their unit codes,
// texts, value lists, ranges and the status-flag word. The runtime reaches it through
// IPrivateDataElement; the DTM's own code uses the class directly. Properties follow the
// runtime's convention: X() reads, X(value) writes.
//
// What describes an element (name, address, type, mode, texts, value lists, ranges, flags) is the
// same in every instance of one language: it lives in an immutable ElementDescription that equal
// elements of the process share (ElementDescriptions). A write to a shared description copies it
// first, so an instance never changes another's element. The element itself keeps only its
// values, units and status.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "datamodel/ElementChangeLog.h"
#include "datamodel/ElementDescriptions.h"
#include "datamodel/PendingTexts.h"
#include "platform/com/Variant.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

class clsPROFIBUSProfil3Units;

enum ProfibusBlockFlags : int32_t {
    pbfNoneBlock = -1,
    pbfDeviceDirectory = 0,
    pbfPhysicalBlock = 1,
    pbfTransducerBlock = 2,
    pbfFunctionAIBlock = 3,
    pbfFunctionTOTBlock = 4,
};

// Value-type codes (ValueType).
namespace vt {
inline constexpr int32_t Node = 0;
inline constexpr int32_t OctetString = 1;
inline constexpr int32_t Unsigned8 = 2;
inline constexpr int32_t Unsigned16 = 3;
inline constexpr int32_t Unsigned24 = 4;
inline constexpr int32_t Integer16 = 5;
inline constexpr int32_t Integer24 = 6;
inline constexpr int32_t Integer32 = 7;
inline constexpr int32_t Float = 8;
inline constexpr int32_t Double = 9;
inline constexpr int32_t Boolean = 10;
inline constexpr int32_t DateTime = 11;
inline constexpr int32_t DateTimeReadOnly = 12;
inline constexpr int32_t DateTime17 = 13;
inline constexpr int32_t VisibleString = 14;
inline constexpr int32_t Decimal = 15;
inline constexpr int32_t Unsigned32 = 16;
}  // namespace vt

// ElementMode bits.
namespace em {
inline constexpr int32_t Upload = 0x1;
inline constexpr int32_t Download = 0x2;
inline constexpr int32_t DeviceCommand = 0x4;
inline constexpr int32_t CountsForSaved = 0x10;
inline constexpr int32_t FactoryDefault = 0x90;
inline constexpr int32_t FirstDocumentationMark = 0x10000;  // shifted left by 0 to 11
}  // namespace em

// Bits of the status-flag word.
namespace sf {
inline constexpr int32_t WriteProtected = 0x1;
inline constexpr int32_t Dynamic = 0x2;
inline constexpr int32_t Changed = 0x4;
inline constexpr int32_t Needed = 0x8;
inline constexpr int32_t MarkedForUpload = 0x10;
inline constexpr int32_t CommandInProgress = 0x20;
inline constexpr int32_t InputErrorMask = 0xF000;
inline constexpr int32_t CommErrorMask = 0xF0000;
inline constexpr int32_t DeviceErrorMask = 0xF00000;
inline constexpr int32_t TransferErrorMask = CommErrorMask | DeviceErrorMask;
inline constexpr int32_t Valid = 0x1000000;
inline constexpr int32_t Optional = 0x2000000;
// The value the device or a project file gave the element is one it cannot hold (StoredValueFault);
// never saved.
inline constexpr int32_t UnfitStoredValue = 0x40000000;
inline constexpr int32_t PrivateMask = 0x4F000000;
inline constexpr int32_t PublicMask = static_cast<int32_t>(0xB0FFFFFF);
inline constexpr int32_t SavedMask = 0x0F000008;  // what the project keeps
}  // namespace sf

// Input-error codes of CalcParamErrorFlags (the field InputErrorMask).
namespace ie {
inline constexpr int32_t NotValid = 0x2000;
inline constexpr int32_t OutOfRange = 0x4000;
inline constexpr int32_t TooLong = 0x5000;
inline constexpr int32_t CharNotAllowed = 0x6000;
}  // namespace ie

// The raw length a value type takes when the builder gives none (ValueTypeLength < 0).
int32_t DefaultValueTypeLength(int32_t valueType);
// Numbers of any kind (unsigned, integer, float, decimal).
bool IsNumericValueType(int32_t valueType);
// A number entered as text for an element of a numeric value type, as the person who typed it
// reads it (com::readTypedNumber); in a real number a point is the decimal point in every locale.
// Taken where the type holds the number as it was typed: a fraction in a whole-number type, or a
// value other than zero too small for the type, is refused, never rounded. A magnitude within the
// type's form but beyond its limits is Taken here; the conversion to the type refuses it.
enum class EnteredNumber { Taken, Unreadable, OutOfRange, NotWhole };
EnteredNumber ReadEnteredNumber(int32_t valueType, std::string_view text, double& out);
// What the form of a value type asks of a number, its limits aside: a whole-number type holds no
// fraction (NotWhole), a float no magnitude it would flush to zero (OutOfRange); else Taken.
EnteredNumber NumberFitsType(int32_t valueType, double value);
// A number read for an element of valueType, typed or from a document, as the type holds it:
// NumberFitsType's answer, and out without the sign of a negative zero.
EnteredNumber FitNumberToType(int32_t valueType, double& out);
// Value types that hold whole numbers only.
bool IsWholeNumberValueType(int32_t valueType);

// What IsUploadParam and IsDownloadParam read besides the element: the user's level and whether
// the profile ident number (function blocks 1 to 4 only) is selected.
struct TransferSelection {
    int32_t userLevel = 0;
    bool profileIdentNumber = false;
    bool operator==(const TransferSelection&) const = default;
};
TransferSelection CurrentTransferSelection(const PXKRT02::IDTMContextPtr& context);
// The level of the context's user; an observer's without one.
int32_t UserLevelOf(const PXKRT02::IDTMContextPtr& context);

class clsDataElement : public PXKRT02::IPrivateDataElement {
  public:
    // Ranges (minimum, maximum) an element holds its values to.
    using Ranges = std::span<const std::pair<com::Variant, com::Variant>>;

    clsDataElement() = default;
    // An element of that description, shared with the equal one of other instances at place (the
    // element's position in its model) when there is one.
    clsDataElement(ElementDescription description, size_t place);

    std::string typeName() const override { return "clsDataElement"; }

    // --- identity -------------------------------------------------------------------------
    const std::string& Name() const override { return d_->name; }
    void Name(const std::string& value) override {
        if (setText(&ElementDescription::name, value)) markChanged();
    }
    int32_t ValueType() const override { return d_->valueType; }
    void ValueType(int32_t value) override {
        if (setText(&ElementDescription::valueType, value)) markChanged();
    }
    int32_t ValueTypeLength() const override { return d_->valueTypeLength; }
    void ValueTypeLength(int32_t value) override { setText(&ElementDescription::valueTypeLength, value); }
    const std::string& ValueFormat() const { return d_->valueFormat; }
    void ValueFormat(std::string value) { set(&ElementDescription::valueFormat, std::move(value)); }
    int32_t ElementMode() const override { return d_->elementMode; }
    void ElementMode(int32_t value) override {
        if (set(&ElementDescription::elementMode, value)) markChanged();
    }

    // --- value lists and texts ----------------------------------------------------------------
    const std::string& ValueList() const { return texts().valueList; }
    void ValueList(std::string value) { setText(&ElementDescription::valueList, std::move(value)); }
    const com::Variant& ValueLists() const { return texts().valueLists; }
    void ValueLists(com::Variant value) { setText(&ElementDescription::valueLists, std::move(value)); }
    const std::string& IconList() const { return texts().iconList; }
    void IconList(std::string value) { setText(&ElementDescription::iconList, std::move(value)); }
    const std::string& Label() const { return texts().label; }
    void Label(std::string value) { setText(&ElementDescription::label, std::move(value)); }
    const std::string& Description() const { return texts().description; }
    void Description(std::string value) { setText(&ElementDescription::description, std::move(value)); }
    const std::string& Help() const { return texts().help; }
    void Help(std::string value) { setText(&ElementDescription::help, std::move(value)); }
    int32_t RequiredUserLevel() const { return d_->requiredUserLevel; }
    void RequiredUserLevel(int32_t value) {
        if (set(&ElementDescription::requiredUserLevel, value)) markChanged();
    }

    // --- device address ---------------------------------------------------------------------
    int16_t Slot() const { return d_->slot; }
    void Slot(int16_t value) {
        if (set(&ElementDescription::slot, value)) markChanged();
    }
    int16_t index() const { return d_->index; }
    void index(int16_t value) { set(&ElementDescription::index, value); }
    ProfibusBlockFlags BlockType() const { return static_cast<ProfibusBlockFlags>(d_->blockType); }
    void BlockType(ProfibusBlockFlags value) {
        if (setText(&ElementDescription::blockType, static_cast<int8_t>(value))) markChanged();
    }
    int16_t BlockNumber() const { return d_->blockNumber; }
    void BlockNumber(int16_t value) { setText(&ElementDescription::blockNumber, value); }
    int16_t RelIndex() const { return d_->relIndex; }
    void RelIndex(int16_t value) { set(&ElementDescription::relIndex, value); }
    int16_t DataPosition() const { return d_->dataPosition; }
    void DataPosition(int16_t value) { set(&ElementDescription::dataPosition, value); }
    bool bPackedCoding() const { return d_->packedCoding; }
    void bPackedCoding(bool value) { set(&ElementDescription::packedCoding, value); }
    bool bBitEncoding() const { return d_->bitEncoding; }
    void bBitEncoding(bool value) { set(&ElementDescription::bitEncoding, value); }
    uint8_t AccessMask() const { return d_->accessMask; }
    void AccessMask(uint8_t value) { set(&ElementDescription::accessMask, value); }
    bool RawByteOrder() const { return d_->rawByteOrder; }
    void RawByteOrder(bool value) { set(&ElementDescription::rawByteOrder, value); }

    // --- values and their units -----------------------------------------------------------------
    com::Variant TransientValue() const override { return transient_; }
    void TransientValue(const com::Variant& value) override { ReplaceTransientValue(com::Variant(value)); }
    // Puts value in the place of the value held, which it gives back. A value that differs takes
    // the mark of a value the element cannot hold (StoredValueFault) with the one it replaces.
    com::Variant ReplaceTransientValue(com::Variant value) {
        if ((status_ & sf::UnfitStoredValue) && !value.same(transient_)) StoredValueFault(0);
        markChanged();
        return std::exchange(transient_, std::move(value));
    }
    com::Variant PersistentValue() const override { return persistent_; }
    void PersistentValue(const com::Variant& value) override {
        persistent_ = value;
        markChanged();
    }
    com::Variant DeviceValue() const override { return device_; }
    void DeviceValue(const com::Variant& value) override {
        device_ = value;
        markChanged();
    }
    const com::Variant& InitialValue() const { return d_->initial; }
    void InitialValue(com::Variant value) {
        if (set(&ElementDescription::initial, std::move(value))) markChanged();
    }
    const com::Variant& TransientValues() const { return rare().transientValues; }
    void TransientValues(com::Variant value) { rare_.get().transientValues = std::move(value); }
    // Unit codes are kept wide enough for every code a unit text can name ("#" and 0 to 65535).
    int32_t nTransientUnit() const { return nTransientUnit_; }
    void nTransientUnit(int32_t value) {
        nTransientUnit_ = value;
        markChanged();
    }
    int32_t nInitUnit() const { return d_->nInitUnit; }
    void nInitUnit(int32_t value) {
        if (set(&ElementDescription::nInitUnit, value)) markChanged();
    }
    int32_t nDeviceUnit() const { return nDeviceUnit_; }
    void nDeviceUnit(int32_t value) {
        nDeviceUnit_ = value;
        markChanged();
    }
    int32_t nPersistentUnit() const { return nPersistentUnit_; }
    void nPersistentUnit(int32_t value) {
        nPersistentUnit_ = value;
        markChanged();
    }
    int32_t nConstantUnit() const { return d_->nConstantUnit; }
    void nConstantUnit(int32_t value) { set(&ElementDescription::nConstantUnit, value); }
    uint8_t nParamIndex() const { return d_->nParamIndex; }
    void nParamIndex(uint8_t value) { set(&ElementDescription::nParamIndex, value); }
    int16_t DeviceStatus() const { return deviceStatus_; }
    void DeviceStatus(int16_t value) { deviceStatus_ = value; }
    const std::string& CmdErrList() const { return texts().cmdErrList; }
    void CmdErrList(std::string value) { setText(&ElementDescription::cmdErrList, std::move(value)); }
    const std::string& CmdErr() const { return rare().cmdErr; }
    void CmdErr(std::string value) { rare_.get().cmdErr = std::move(value); }
    std::string AnswerNotTaken() const override { return rare().answerNotTaken; }
    void AnswerNotTaken(std::string value) {
        if (!value.empty() || rare_.find()) rare_.get().answerNotTaken = std::move(value);
    }
    int32_t NestProcessLevel() const override { return nestProcessLevel_; }
    void NestProcessLevel(int32_t value) override { nestProcessLevel_ = value; }
    int16_t DynamicCounter() const { return dynamicCounter_; }
    void DynamicCounter(int16_t value) { dynamicCounter_ = value; }

    // A secret (a password): its value never leaves the element in clear, neither into the
    // project nor into parameter or documentation documents.
    bool Secret() const { return d_->secret; }
    void Secret(bool value) {
        if (set(&ElementDescription::secret, value)) markChanged();
    }

    // --- status-flag word -------------------------------------------------------------------------
    // The private bits (valid, optional) are reached only through Validity and ParamOptional.
    int32_t StatusFlags() const override { return static_cast<int32_t>(status_ & sf::PublicMask); }
    void StatusFlags(int32_t value) override;
    void SetStatusFlag(int32_t StatusFlag);
    void ClearStatusFlag(int32_t StatusFlag);
    bool Validity() const { return (status_ & sf::Valid) != 0; }
    void Validity(bool value) { setBit(sf::Valid, value); }
    bool ParamOptional() const { return (status_ & sf::Optional) != 0; }
    void ParamOptional(bool value) { setBit(sf::Optional, value); }
    // The input-error code of a value the device or a project file gave the element that it cannot
    // hold (too long, a fraction in a whole number, out of range, infinity or NaN), as it was taken;
    // 0 for none. Such a value is kept as given, reads invalid and never goes to the device, until
    // another value is put in its place. A code (0: none) sets it, with the input-error field.
    int32_t StoredValueFault() const {
        if (!(status_ & sf::UnfitStoredValue)) return 0;
        const int32_t code = status_ & sf::InputErrorMask;
        return code != 0 ? code : ie::NotValid;
    }
    void StoredValueFault(int32_t code) {
        const int32_t mark = code != 0 ? sf::UnfitStoredValue : 0;
        setStatus((status_ & ~(sf::UnfitStoredValue | sf::InputErrorMask)) | mark | (code & sf::InputErrorMask));
    }
    bool ParamDynamic() const { return (status_ & sf::Dynamic) != 0; }
    void ParamDynamic(bool value) { setBit(sf::Dynamic, value); }
    int32_t ControlType() const { return d_->controlType; }
    void ControlType(int32_t value) { set(&ElementDescription::controlType, value); }
    // A bit field: its value is a set of bits, each named by the list entry of its number, and its
    // field one check box a bit.
    bool IsBitField() const { return d_->controlType == kBitFieldControl; }
    // The edit-control kind of a bit field (ControlType).
    static constexpr int32_t kBitFieldControl = 4;

    // The unit of TransientValue as text: "" for code 0, "#" and the code for a code without text.
    std::string UnitString(const PXKRT02::IDTMContextPtr& DTMContext) const;
    // A unit text, or "#" and a code 0 to 65535 (else a conversion error is raised); "" is code 0.
    void UnitString(const PXKRT02::IDTMContextPtr& DTMContext, const std::string& text);

    // --- ranges, typed values and checks --------------------------------------------------------
    // Bounds of range index; False (both Empty) when there is no such range.
    bool GetRange(int32_t index, com::Variant& minValue, com::Variant& maxValue) const;
    // Sets range index; two Empty bounds remove it (later ranges move down).
    void SetRange(int32_t index, const com::Variant& minValue, const com::Variant& maxValue);
    // aValue as the element's value type; Null when it does not convert. Never raises.
    com::Variant GetTypedValue(const com::Variant& aValue) const;
    // 0 or one input-error code (ie::). An Entered value (typed, or given by a parameter document)
    // keeps the limits of its value type; a Held one (as the device or a project file gave it, or a
    // document a float) may be any value the type holds: a float every finite single. Infinity and
    // NaN are no value either.
    enum class ValueOrigin : uint8_t { Entered, Held };
    int32_t CalcParamErrorFlags(const PXKRT02::IDTMContextPtr& DTMContext, const com::Variant& aValue,
                                ValueOrigin origin = ValueOrigin::Entered) const;
    // The input-error code of the value held, as the device or a project file gave it; 0 when the
    // element holds it. Never raises.
    int32_t HeldValueFault(const PXKRT02::IDTMContextPtr& DTMContext) const;
    // The value last read from the device becomes the value held; one the element cannot hold is
    // kept as given and marked (StoredValueFault). The value it holds already was judged as it came.
    void TakeDeviceValue(const PXKRT02::IDTMContextPtr& DTMContext);
    // sf::Changed when newValue differs from the reference value (persistent, device, initial).
    int32_t CalcParamStatusFlags(const PXKRT02::IDTMContextPtr& DTMContext, const com::Variant& newValue) const;

    // --- value lists --------------------------------------------------------------------------
    // The text of entry aIndex of ValueList, or the check list of value aIndex for a bit enumeration.
    std::string GetStrValueFromIdxList(int32_t aIndex) const;
    void SetStrValueFromIdxList(int32_t aIndex, const std::string& replaceString);
    std::string GetStrCommandErrorFromIndex(int32_t aIndex) const;
    // Turns the key "none" of a bit enumeration into the bit width of the value type.
    void ReplaceValueListEntries();
    // The number of bits of the value type, which is also the list entry of "no bit set"; 0 for a
    // type that has no bits.
    int32_t BitWidth() const;
    // The list stored under key index in ValueLists; "". A malformed text raises a conversion error.
    std::string GetValueLists(int32_t index) const;
    // The record element holding this one, or nullptr.
    std::shared_ptr<clsDataElement> GetParentParameter(const std::shared_ptr<PXKRT02::IParameters>& Parameters) const;

    // --- IPrivateDataElement: life cycle, persistence, documents, selection ---------------------
    bool InitNew(const PXKRT02::IDTMContextPtr& context) override;
    bool ReadFromPropBag(com::PropertyBag& bag, const PXKRT02::IDTMContextPtr& context) override;
    bool WriteToPropBag(com::PropertyBag& bag, const PXKRT02::IDTMContextPtr& context) override;
    bool ReadFromDtmVariable(xml::Node node, const PXKRT02::IDTMContextPtr& context) override;
    // A frame's variable: the value the element holds is no edit at any user level; another is
    // taken only for a user allowed to change the element, never for a secret, and only as a value
    // that fits; a value in another unit of the quantity is converted into the element's unit
    // (after the document's other values, see VariableAnswer::Later).
    PXKRT02::VariableAnswer TakeDtmVariable(xml::Node node, const PXKRT02::VariableValue& value,
                                            const PXKRT02::IDTMContextPtr& context, bool unitsSettled,
                                            PXKRT02::ReplacedByTake* replaced) override;
    void PutBack(PXKRT02::ReplacedByTake&& replaced, const PXKRT02::IDTMContextPtr& context) override;
    // Two values are one when they read as the same value of the element, each in its own unit;
    // times are one time to the millisecond, in whatever form of the schema each is written.
    bool SameDtmValue(const PXKRT02::VariableValue& a, const PXKRT02::VariableValue& b,
                      const PXKRT02::IDTMContextPtr& context) override;
    bool ReadsDtmValue(const PXKRT02::VariableValue& value, const PXKRT02::IDTMContextPtr& context) override;
    bool HoldsDtmValue(const PXKRT02::VariableValue& value, const PXKRT02::IDTMContextPtr& context) override;
    // What the element would take of a document's value, in range or not; nullopt for none.
    std::optional<com::Variant> DtmValueOf(const PXKRT02::VariableValue& value,
                                           const PXKRT02::IDTMContextPtr& context) const;
    bool WriteToDtmVariable(xml::Node node, const PXKRT02::IDTMContextPtr& context) override;
    bool WriteToDocVariable(xml::Node node, const PXKRT02::IDTMContextPtr& context) override;
    bool IsUploadParam(const PXKRT02::IDTMContextPtr& context) override;
    bool IsDownloadParam(const PXKRT02::IDTMContextPtr& context) override;
    // IsDownloadParam for that selection.
    bool IsDownloadParamFor(const TransferSelection& selection) const;
    bool IsDeviceCommand(const PXKRT02::IDTMContextPtr& context) override;

    // --- data-set state bookkeeping ---------------------------------------------------------------
    // Reports every later change of values, units, flags, mode, name or address to log under slot
    // (nullptr: to nobody). A copy of the element is watched by nobody.
    void WatchChanges(ElementChangeLog* log, uint32_t slot) { watch_.Watch(log, slot); }
    void UnmarkChanged() { watch_.Unmark(); }

    // --- shared description ----------------------------------------------------------------------
    // Takes the process's description equal to this element's, or offers this one to later
    // elements: equal elements of all instances then hold one description. place is the element's
    // position in its model, where equal elements of other instances are found. Changes nothing seen.
    void ShareDescription(size_t place);
    // The same for every element of a model, each at its position among the elements of this class.
    static void ShareDescriptions(const std::vector<PXKRT02::IPrivateDataElementPtr>& elements);
    // True when both elements hold the very same description.
    bool SharesDescriptionWith(const clsDataElement& other) const { return &texts() == &other.texts(); }
    const std::shared_ptr<const ElementDescription>& SharedDescription() const {
        texts();
        return d_;
    }

    // --- texts of a language ------------------------------------------------------------------
    // A language switch gives an element's description its texts from the dictionary alone, so
    // what one switch made of a description, every later one with the same texts makes too.
    // Takes the description a switch made of this element's one with texts at place; false when
    // none did yet.
    bool TakeTranslation(const TextSource& texts, size_t place);
    // Offers what this element holds now as what from became with texts, and takes it shared.
    void RememberTranslation(std::shared_ptr<const ElementDescription> from, const TextSource& texts, size_t place);
    // Leaves the texts of a switch to the first read or write of them; place as above.
    void DeferTexts(PendingTextsPtr pending, size_t place) {
        pending_ = std::move(pending);
        place_ = static_cast<uint32_t>(place);
    }
    // What the element still waits for; nothing when its texts are bound.
    const PendingTextsPtr& PendingSwitches() const { return pending_; }
    size_t PendingPlace() const { return place_; }
    // Binds every switch the element waits for, the oldest first.
    void BindPendingTexts() const {
        if (pending_) bindPendingTexts();
    }

  private:
    // Reads and writes the element's own fields in the documents outside it.
    friend class ElementDocuments;

    void markChanged() { watch_.Mark(); }
    // The status bits the data-set state reads.
    static constexpr int32_t kStateFlags = sf::InputErrorMask | sf::Needed;
    void setStatus(int32_t value) {
        if ((value ^ status_) & kStateFlags) markChanged();
        status_ = value;
    }

    // Fields that few elements use live in a block of their own, made on the first write.
    struct Rare {
        std::string cmdErr;
        std::string answerNotTaken;
        com::Variant transientValues;
    };
    class RarePtr {
      public:
        RarePtr() = default;
        RarePtr(const RarePtr& o) : p_(o.p_ ? std::make_unique<Rare>(*o.p_) : nullptr) {}
        RarePtr& operator=(const RarePtr& o) {
            p_ = o.p_ ? std::make_unique<Rare>(*o.p_) : nullptr;
            return *this;
        }
        RarePtr(RarePtr&&) noexcept = default;
        RarePtr& operator=(RarePtr&&) noexcept = default;
        const Rare* find() const { return p_.get(); }
        Rare& get() {
            if (!p_) p_ = std::make_unique<Rare>();
            return *p_;
        }

      private:
        std::unique_ptr<Rare> p_;
    };
    const Rare& rare() const {
        static const Rare none;
        const Rare* r = rare_.find();
        return r ? *r : none;
    }

    // The description with the texts of every switch so far.
    const ElementDescription& texts() const {
        if (pending_) bindPendingTexts();
        return *d_;
    }
    void bindPendingTexts() const;

    // The description to change: this element's own, copied first when others hold it too.
    ElementDescription& mutableDescription();
    // Sets one field of the description; false (and nothing copied) when it holds value already.
    template <class T, class V>
    bool set(T ElementDescription::*field, V&& value) {
        if (d_.get()->*field == value) return false;
        mutableDescription().*field = std::forward<V>(value);
        return true;
    }
    bool set(com::Variant ElementDescription::*field, com::Variant value) {
        if ((d_.get()->*field).same(value)) return false;
        mutableDescription().*field = std::move(value);
        return true;
    }
    // A text, or a field what a switch makes of the texts depends on: the switches the element
    // waits for come first. Other fields are set while it waits; no text depends on them.
    template <class T, class V>
    bool setText(T ElementDescription::*field, V&& value) {
        BindPendingTexts();
        return set(field, std::forward<V>(value));
    }
    static const std::shared_ptr<const ElementDescription>& defaultDescription();

    void setBit(int32_t bit, bool on) { setStatus(on ? (status_ | bit) : (status_ & ~bit)); }
    // The ranges a value is checked against: it lies in one of them, where there are any. The first
    // range that bounds nothing ends them. Asked with every check of a value: inline.
    Ranges rangesInForce() const {
        const auto& ranges = d_->ranges;
        auto end = ranges.begin();
        while (end != ranges.end() && !(end->first.isEmpty() && end->second.isEmpty())) ++end;
        return {ranges.begin(), end};
    }
    // An element of function blocks 5 to 8, which the profile's ident number leaves out.
    bool beyondProfileBlocks() const;
    bool excludedByIdentNumber(const PXKRT02::IDTMContextPtr& context) const;
    // Whether a download writes the element for the user's level level() and the ident number
    // profileIdentNumber() selects, each asked only when it decides.
    template <class Level, class ProfileIdentNumber>
    bool downloads(Level level, ProfileIdentNumber profileIdentNumber) const;

    // In this order: the pointers fill the room before the values' alignment. Binding pending
    // texts changes the description of an element that is read only.
    mutable std::shared_ptr<const ElementDescription> d_ = defaultDescription();
    RarePtr rare_;
    com::Variant transient_;
    com::Variant persistent_;
    com::Variant device_;

    int32_t nestProcessLevel_ = 0;
    int32_t status_ = sf::Valid;
    int32_t nTransientUnit_ = 0;
    int32_t nDeviceUnit_ = 0;
    int32_t nPersistentUnit_ = 0;
    int16_t deviceStatus_ = 0;
    int16_t dynamicCounter_ = 0;
    mutable PendingTextsPtr pending_;  // here, where it needs no room for alignment
    [[no_unique_address]] ElementChangeWatch watch_;
    uint32_t place_ = 0;  // of pending_, in the room the watch leaves
};

// The element behind p; nullptr for none or one of another class. Walks over all elements ask
// this of every one: the exact class is told apart before a dynamic cast is tried.
inline clsDataElement* AsDataElement(PXKRT02::IPrivateDataElement* p) {
    if (p && typeid(*p) == typeid(clsDataElement)) return static_cast<clsDataElement*>(p);
    return dynamic_cast<clsDataElement*>(p);
}
inline const clsDataElement* AsDataElement(const PXKRT02::IPrivateDataElement* p) {
    return AsDataElement(const_cast<PXKRT02::IPrivateDataElement*>(p));
}
// The same, sharing p's ownership.
inline std::shared_ptr<clsDataElement> AsDataElement(const PXKRT02::IPrivateDataElementPtr& p) {
    clsDataElement* e = AsDataElement(p.get());
    return e ? std::shared_ptr<clsDataElement>(p, e) : nullptr;
}

}  // namespace QDV730DTM
