#pragma once
// The unit table of the data model: every unit code 900 to 2000 with its text, help key and
// the linear conversion to the reference unit of its class. The built-in profile rows are shared,
// read-only data (UnitTable.cpp); an instance keeps only what its model changed: the rows the
// builders register and the texts of the current language.

#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Object.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

enum profibusProfil3UnitRange : int32_t {
    pp3MinConstUnitIdx = 900,
    pp3MaxConstUnitIdx = 999,
    pp3MinUnitIdx = 1000,
    pp3MaxUnitIdx = 2000,
};

// A value converts only between two units of one class greater than 0.
enum UnitCalcClass : int32_t {
    uccConst = 0,
    uccCalc = 1,
    uccTemp = 2,
    uccAngle = 3,
    uccLen = 4,
    uccArea = 5,
    uccVolume = 6,
    uccTime = 7,
    uccVelocity = 8,
    uccAcceleration = 9,
    uccFrequency = 10,
    uccAngleVelocity = 11,
    uccAngleAcceleration = 12,
    uccMass = 13,
};

// The physical quantity of a uccCalc unit. uccCalc lumps many quantities together, each with
// its own reference unit; converting kg/h into m³/h by factors alone would give nonsense, so
// conversion within uccCalc also needs the same quantity. None converts with nothing.
enum class UnitQuantity : uint8_t {
    None = 0,
    Density,
    LinearDensity,
    AreaDensity,
    Momentum,
    Force,
    AngularMomentum,
    Torque,
    Pressure,
    DynViscosity,
    KinViscosity,
    SurfaceTension,
    Energy,
    Power,
    ThermalConductivity,
    HeatTransfer,
    ThermalInsulance,
    HeatCapacity,
    SpecificHeat,
    SpecificEnergy,
    Current,
    Charge,
    ChargeDensity,
    SurfaceCharge,
    ElectricField,
    Voltage,
    Capacitance,
    Permittivity,
    DipoleMoment,
    CurrentDensity,
    MagneticFieldStrength,
    FluxDensity,
    MagneticFlux,
    VectorPotential,
    Inductance,
    Permeability,
    MagneticMoment,
    MagneticDipole,
    Resistance,
    Conductance,
    Resistivity,
    Conductivity,
    Reluctance,
    SolidAngle,
    RadiantIntensity,
    Radiance,
    Irradiance,
    LuminousFlux,
    LuminousEnergy,
    Illuminance,
    LuminousEfficacy,
    LuminousExposure,
    LuminousIntensity,
    Luminance,
    MassFlow,
    VolumeFlow,
    AcousticImpedance,
    SpecificAcousticImpedance,
    Level,
    Amount,
    MolarMass,
    MolarVolume,
    MolarEnergy,
    MolarHeatCapacity,
    Concentration,
    Molality,
    Activity,
    SpecificActivity,
    AbsorbedDose,
    DoseEquivalent,
    Exposure,
    ChargeCarrierDensityJ,
    ChargeCarrierDensityV,
    HallCoefficient,
    Seebeck,
    Parts,
    VolumeCalc,
};

// One code of the table. Value in the unit = (value in the reference unit + Offset) * faktor;
// faktor 0 means the unit has no linear relation to its reference.
struct UnitInfo {
    bool available = false;
    double faktor = 0;
    double Offset = 0;
    std::string strUnit;
    std::string strHelpKey;
    UnitCalcClass unitClass = uccConst;
    UnitQuantity quantity = UnitQuantity::None;
};

// One row of the built-in profile table.
struct UnitRow {
    int16_t code;
    const char* text;
    const char* helpKey;
    double faktor;
    double offset;
    UnitCalcClass unitClass;
    UnitQuantity quantity;
};

// How many built-in rows the table has.
inline constexpr size_t kProfil3UnitCount = 541;

// The kProfil3UnitCount built-in rows in code order.
std::span<const UnitRow> Profil3UnitRows();
struct UnitCodeOfText {
    std::string_view text;
    int16_t code = 0;
};
// The codes of the built-in rows in the order of their texts; codes of one text in their order.
std::span<const UnitCodeOfText> Profil3UnitCodesByText();

class clsPROFIBUSProfil3Units : public com::Object {
  public:
    clsPROFIBUSProfil3Units() = default;

    std::string typeName() const override { return "clsPROFIBUSProfil3Units"; }

    // Text of a code in use, or of a code above 2000 registered here; "" otherwise.
    std::string PROFIBUSProfil3UnitString(int32_t idx) const;
    // Replaces the text of a code in use (900 to 2000); never puts a code into use.
    void PROFIBUSProfil3UnitString(int32_t idx, std::string_view text);

    // The first code in use whose text equals str without its outer blanks (case-sensitive); 0 when none.
    int32_t PROFIBUSProfil3UnitIndex(std::string_view str) const;

    std::string PROFIBUSProfil3UnitHelpKey(int32_t idx) const;
    void PROFIBUSProfil3UnitHelpKey(int32_t idx, std::string_view text);

    // currentValue, given in currentUnitIdx, expressed in newUnitIdx. Unchanged unless both codes
    // are profile codes in use of the same class (and, in uccCalc, the same quantity).
    // Raises Overflow (6) when the converted value is no longer a finite number.
    double CalculateUnitValue(double currentValue, int32_t currentUnitIdx, int32_t newUnitIdx) const;
    // Whether CalculateUnitValue converts between the two codes: profile codes in use of one class
    // greater than uccConst (and, in uccCalc, of one quantity).
    bool Convertible(int32_t currentUnitIdx, int32_t newUnitIdx) const;

    // Registers or overwrites a code. Below 900: ignored. 900-999: uccConst, never converted.
    // Above 2000: only text and help key are kept. Without a class a profile code is uccCalc.
    void SetUnitInformation(int32_t PROFIBUSProfil3UnitIdx, double Mult, double Offset, std::string_view strUnit,
                            std::string_view strHelpKey, std::optional<int32_t> unitClass = std::nullopt);

    // The record of a code (a code without a slot gives a record out of use).
    UnitInfo GetUnitInfo(int32_t idx) const;

  private:
    struct View;
    bool view(int32_t idx, View& out) const;
    UnitInfo& changeable(int32_t idx);
    // Sets the unit's text; the codes by text are made again only when it changes.
    void setText(UnitInfo& unit, std::string_view text);
    const UnitInfo& beside(int32_t idx) const;

    // Rows of this table that differ from the built-in ones, and codes above 2000.
    std::map<int32_t, UnitInfo> changed_;

    // The codes in use (900 to 2000) of changed_ by text, codes of one text in their order, and
    // which codes changed_ holds; made on the first lookup after a change. The built-in rows are
    // found in their own order by text. A copy of the table makes its own: the texts are views of
    // changed_.
    struct ChangedByText {
        ChangedByText() = default;
        ChangedByText(const ChangedByText&) {}
        ChangedByText& operator=(const ChangedByText&) {
            stale = true;
            return *this;
        }
        std::vector<UnitCodeOfText> codes;
        std::bitset<pp3MaxUnitIdx - pp3MinConstUnitIdx + 1> held;
        bool stale = true;
    };
    mutable ChangedByText changedByText_;
};

// What the data model offers its elements and pages: the one unit table of the model.
struct IUnitTableOwner : virtual com::Object {
    // nullptr before the model is created.
    virtual std::shared_ptr<clsPROFIBUSProfil3Units> PROFIBUSProfil3Units() const = 0;
};

// The unit table the data model of the collection made (clsDataModel.cpp: the model owns it);
// nullptr when the model offers none (before it is created).
std::shared_ptr<clsPROFIBUSProfil3Units> ModelUnitTable(const PXKRT02::IParameters& parameters);
// The same for the context's data model; a table of the built-in rows where the context has no
// model that offers one yet.
std::shared_ptr<const clsPROFIBUSProfil3Units> UnitTableOf(const PXKRT02::IDTMContextPtr& context);

}  // namespace QDV730DTM
