#pragma once
// FDT parameter documents of the instance's data set.
//
//   <FDT xmlns={xml::schema::kParameter} xmlns:fdt={xml::schema::kDataTypes}
//        fdt:dataSetState="allDataLoaded">
//     <DtmDevice fdt:tag="system tag">
//       <ExportedVariables>
//         <fdt:DtmVariables>
//           <fdt:DtmVariable name="PHYS/TAG_DESC" ...written by the element.../>
//         </fdt:DtmVariables>
//       </ExportedVariables>
//       <BusInformation><SlaveAddress slaveAddress="126"/></BusInformation>   when the model holds one
//     </DtmDevice>
//   </FDT>
// A variable's name is the element's full path. Reading matches names by namespace, whatever the
// prefixes, so another tool's export and our earlier shape (a root in no namespace) are read
// alike; a root in another namespace is refused. Variables are taken below DtmDevice and the bus
// address in DtmDevice > BusInformation, each in the schema's namespace or none; a DtmVariable
// elsewhere (inside a tool's extension of another namespace) is refused by name.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/Object.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/RuntimeFwd.h"

namespace PXKRT02 {

// A variable of a document that was not taken, and why: NothingToTake for one that carries no
// value and was passed over; Conflicting for an element the document gives two different values
// (the whole document is then refused; detail: the other name it was given under, when another);
// Ambiguous for a name several elements match (detail: how many); Failed for a value the element
// took and put back because an error was raised on the way (detail: the error's description);
// else detail, when given, says why in words (Misplaced: where it stands and where it belongs). An
// empty name stands for the whole document: Unknown when it names no element (detail, when given,
// says what it holds instead), NotConvertible when it cannot be read (detail says why),
// NothingToTake when no variable was taken, Unchanged (with success) when every value it gives is
// the one its element holds. Each refusal is made once.
struct RefusedVariable {
    std::string name;
    VariableAnswer reason;
    std::string detail;
    bool operator==(const RefusedVariable&) const = default;
};

struct IParameterXml : virtual com::Object {
    // One variable per element whose name starts with parameterPath ("" is all), in collection
    // order, each written by the element itself. options is accepted and has no effect.
    virtual std::string GetParameters(const IDTMContextPtr& context, const std::string& parameterPath,
                                      int32_t options) = 0;
    // Each variable is handed to the one element its name means: the element of that path; else
    // of the name below the path an enclosing fdt:DtmVariables@name gives, when that names a path
    // of the device (another group name is a label), or else below parameterPath; else the one
    // element under parameterPath whose path ends in "/" and the name. A name that several
    // elements match is refused as Ambiguous. Every element that took a value is announced with
    // IParameters::NotifyChangedChecked(element, ""); a value the rules raise an error on is put
    // back (IPrivateDataElement::PutBack) and refused as Failed. Values given in a unit are
    // offered again after all others, so they are converted into the unit the element carries
    // once the document's own changes have run. True when the document parsed, named at least one
    // element, refused no variable and took a value or gave only the values the elements hold;
    // refused, when given, receives each variable that was not taken.
    // Mirrors: SlaveAddress@slaveAddress of BusInformation goes to the data model's address
    // element, and a variable of an element the data model says mirrors another
    // (IPrivateDataModel::MirroredElement) to that other, each like a variable of it. A document
    // that gives one element two different values (two variables of it, two Value, Display or
    // Variant data of one variable, two addresses), as the element reads them
    // (IPrivateDataElement::SameDtmValue), is refused whole; repeats of one value are offered
    // once, and a value the element cannot read at all is refused on its own as not convertible.
    // Given in two places, the element itself and a mirror, an edit in one is taken where the
    // other repeats what the instance holds (IPrivateDataElement::HoldsDtmValue). A document that
    // does not parse, or whose root is not FDT of the parameter schema, changes nothing.
    virtual bool SetParameters(const std::string& document, const IDTMContextPtr& context,
                               const std::string& parameterPath, int32_t options,
                               std::vector<RefusedVariable>* refused = nullptr) = 0;
};

}  // namespace PXKRT02
