/*
 * Implements the DTM object that a frame application drives. Create builds the data model,
 * communication object, function manager and context, then reads the manufacturer and device type
 * ids from DTMInformation.xml into thread-local module data. Frame calls for start-up,
 * persistence, parameter documents, online requests, communication responses, release and
 * information mostly hand their work to an interface that context_ gives out, then write a trace
 * line. The release steps share disconnectProcessId_ and releaseOnRelease_ across
 * PrepareToReleaseCommunication, OnProcessFinished and ReleaseCommunication. Changes of connection
 * or save state reach the pages when the ~/DataStatus parameter is announced again.
 */
#include "dtm/DTMMain.h"

#include <algorithm>

#include "core/DTMState.h"
#include "core/DeviceServices.h"
#include "core/LangTexts.h"
#include "core/PlatformHelpers.h"
#include "core/Trace.h"
#include "core/clsChannel.h"
#include "datamodel/SlaveBusParamSet.h"
#include "datamodel/clsDataModel.h"
#include "dictionary/DataModelHelpers.h"
#include "dtm/ClassTable.h"
#include "dtm/clsFunctionMan.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/fdt/IDtmEvents.h"
#include "platform/fdt/IFrameContainer.h"
#include "platform/os/LibraryFolder.h"
#include "platform/runtime/CommObject.h"
#include "platform/runtime/DTMContext.h"
#include "platform/runtime/DtmInfoBuilder.h"
#include "platform/runtime/FunctionCall.h"
#include "platform/runtime/IChannelList.h"
#include "platform/runtime/IChannels.h"
#include "platform/runtime/ICommunicationManager.h"
#include "platform/runtime/IDeviceIdentity.h"
#include "platform/runtime/IGUIManager.h"
#include "platform/runtime/ILanguageDictionary.h"
#include "platform/runtime/IOnlineProcess.h"
#include "platform/runtime/IParameterXml.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPersistComponent.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/IPrivateDataModel.h"
#include "platform/runtime/IPrivateGUI.h"
#include "platform/runtime/IPrompt.h"
#include "platform/runtime/IUserInformation.h"
#include "platform/runtime/IXmlHelper.h"
#include "platform/runtime/OperationPhase.h"
#include "platform/runtime/RuntimeFactory.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Namespaces.h"

namespace QDV730DTM {

namespace {

// Prefix of every trace tag written here, and the source named in each com::Error this file
// throws.
constexpr const char* kSource = "DTMMain";
// Line end used in trace blocks and in the slot configuration text.
constexpr const char* kCrLf = "\r\n";
// The same option goes to both GetParameters and SetParameters of the parameter XML interface, so
// reading and writing a document use matching settings.
constexpr int32_t kParameterXmlOption = 64;

// Module data, read again by every creation.
thread_local uint8_t manufacturerId = 0;
// A thread that has never run a creation reads 0 through DtmManufacturerId and DtmDeviceTypeId.
thread_local uint8_t deviceTypeId = 0;

// The attribute as the DOM gives it: Empty without a node, "" when the node lacks it.
void GetXmlAttribute(const std::string& name, const xml::Node& node, com::Variant& value) {
    // Without a node the value is Empty, which hasText treats as no id at all.
    if (!node) {
        value = com::Variant();
        return;
    }
    // A missing attribute becomes the empty text through value_or.
    value = com::Variant(std::string(xml::attribute(node, "", name).value_or("")));
}

// Fills the module ids and the DTM device name from the first device type of the library's
// DTMInformation.xml.
void ReadDtmInformationXml() {
    // Parsed once per process while the file stays as it is.
    const auto parsed = PXKRT02::rtxml::cachedDocument(os::libraryPath("\\XMLData\\DTMInformation.xml"));
    // A missing or unreadable file leaves the ids as an earlier creation on this thread set them,
    // or 0.
    if (!parsed) return;
    const xml::Document& doc = *parsed;
    com::Variant value;
    const auto types = PXKRT02::rtxml::deviceTypes(doc);
    // Only the first device type is used; an empty list gives a null node and the ids are left
    // alone.
    const xml::Node type = types.empty() ? xml::Node() : types.front();
    if (type) {
        // An id that is no whole number 0 to 255 fails the creation, as the conversion does.
        GetXmlAttribute("manufacturerId", type, value);
        manufacturerId = value.toByte();
        GetXmlAttribute("deviceTypeId", type, value);
        deviceTypeId = value.toByte();
    }
    // The name attribute of the version element becomes the DTM device name; an empty attribute
    // sets an empty name.
    if (const xml::Node version = xml::child(type, xml::schema::kDataTypes, "VersionInformation")) {
        GetXmlAttribute("name", version, value);
        SetDtmDeviceName(value.toString());
    }
}

// Environment uses this to look up the supported type only when both ids of the identity are set.
bool hasText(const com::Variant& v) { return !v.isEmpty() && !v.isNull() && !v.isObject() && !v.toString().empty(); }

// Ids are texts or numbers; two whole numbers compare as numbers, anything else as text.
bool sameId(const com::Variant& a, const com::Variant& b) {
    // Example: the numbers 26 and 26.0 compare equal; the number 26 against Empty compares "26"
    // with "" and differs.
    if (com::isNumeric(a) && com::isNumeric(b)) return a.toDouble() == b.toDouble();
    // Empty and Null both read as the empty text, so two missing ids count as the same.
    auto text = [](const com::Variant& v) { return v.isEmpty() || v.isNull() ? std::string() : v.toString(); };
    return text(a) == text(b);
}

// Makes a file path fit to stand in XML text or a double-quoted attribute; example: "a&b" becomes
// "a&amp;b".
std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void replaceAll(std::string& text, std::string_view what, const std::string& with) {
    // The search resumes after the text just inserted, so a replacement that contains what is
    // never replaced again; example: "x" to "xx" in "x" gives "xx" once.
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
}

// What the user is told about a variable of the frame's document that was not taken, in one line:
// the names it echoes kept apart from its words, so whoever shows it marks each off as an echo.
// The value is never part of it.
PXKRT02::UserText refusalText(const PXKRT02::RefusedVariable& r) {
    using PXKRT02::VariableAnswer;
    using Text = PXKRT02::UserText;
    const std::string& detail = r.detail;
    // No name means the refusal concerns the whole document rather than one variable.
    if (r.name.empty()) {
        if (r.reason == VariableAnswer::Unknown)
            return Text("The parameter document " + (detail.empty() ? "names no parameter of the device" : detail));
        if (r.reason == VariableAnswer::NothingToTake) return Text("The parameter document sets no value");
        if (r.reason == VariableAnswer::Unchanged) return Text(std::string(FDT::kDocumentChangesNothing));
        return Text("The parameter document cannot be read" + (detail.empty() ? "" : ": " + detail));
    }
    // Every named refusal starts with the name as an echo, so the pieces added below stay apart
    // from it.
    Text parameter = Text("Parameter ").echo(r.name);
    if (r.reason == VariableAnswer::NothingToTake) return parameter.words(" skipped: it carries no value");
    // The detail, when present, is added as an echo too, kept apart from the fixed words around
    // it.
    if (r.reason == VariableAnswer::Conflicting) {
        Text text = Text("The parameter document gives ").echo(r.name).words(" two different values");
        if (!detail.empty()) text.words(" (the second as ").echo(detail).words(")");
        return text.words(": nothing of it is taken");
    }
    // The detail carries the number of matches; example: detail "3" reads "the name matches 3
    // parameters".
    if (r.reason == VariableAnswer::Ambiguous)
        return parameter.words(" not taken: the name matches " + detail +
                               " parameters; give the full path of the one meant");
    if (r.reason == VariableAnswer::Failed)
        return parameter.words(" not taken: " + (detail.empty() ? "an error" : detail) +
                               " while it was taken; it keeps the value it had");
    // For any reason not handled above, a detail replaces the fixed word.
    if (!detail.empty()) return parameter.words(" not taken: " + detail);
    // Reasons not named in the switch read as not convertible.
    const char* why = "not convertible";
    switch (r.reason) {
        case VariableAnswer::Unknown:
            why = "unknown";
            break;
        case VariableAnswer::NotAllowed:
            why = "not allowed";
            break;
        case VariableAnswer::OutOfRange:
            why = "out of range";
            break;
        default:
            break;
    }
    return parameter.words(std::string(" not taken: ") + why);
}

std::string framed(const std::string& document) {
    // Example: "<a/>" becomes CR LF, "XML Begin", CR LF, "<a/>", CR LF, "XML End", CR LF.
    return std::string(kCrLf) + "XML Begin" + kCrLf + document + kCrLf + "XML End" + kCrLf;
}

template <class T>
std::shared_ptr<T> required(std::shared_ptr<T> p) {
    // A missing interface or argument surfaces as an ObjectVariableNotSet error from the call
    // rather than a null pointer being used.
    if (!p) throw com::Error(com::err::ObjectVariableNotSet, kSource);
    return p;
}

}  // namespace

// Return the ids as the last ReadDtmInformationXml on this thread left them.
uint8_t DtmManufacturerId() { return manufacturerId; }
uint8_t DtmDeviceTypeId() { return deviceTypeId; }

// ---- Creation --------------------------------------------------------------------------------

std::shared_ptr<DTMMain> DTMMain::Create() {
    // initialize cannot run in the constructor: it calls shared_from_this, which needs a
    // shared_ptr to own the object first.
    auto dtm = std::make_shared<DTMMain>(Key{});
    dtm->initialize();
    return dtm;
}

void DTMMain::initialize() {
    dataModel_ = std::make_shared<clsDataModel>(DictionaryAssembly());
    auto commObj = std::make_shared<PXKRT02::CommObject>();
    commObj_ = commObj;
    // The handlers hold only a weak pointer, so the signals of commObj_, which the DTM owns, do
    // not keep the DTM alive; after its end they do nothing.
    std::weak_ptr<DTMMain> weak = com::self<DTMMain>(this);
    commObj_->ConnectionIsValidated().connect([weak](bool& cancel) {
        if (auto dtm = weak.lock()) dtm->m_CommObj_ConnectionIsValidated(cancel);
    });
    // Every end of a connection, not only the disconnects the DTM asks for: the pages show the
    // connection as the channel has it.
    commObj_->ConnectionEnded().connect([weak] {
        if (auto dtm = weak.lock()) dtm->reannounceDataStatus();
    });
    functionMan_ = std::make_shared<clsFunctionMan>();
    auto context = std::make_shared<PXKRT02::DTMContext>();
    context_ = context;
    // Init needs the data model, communication object and function manager already made, so it
    // comes after all three.
    context_->Init(shared_from_this(), dataModel_, commObj_, functionMan_);
    // When the context has an XML helper, it reads from the XMLData folder beside the library.
    if (auto helper = context_->XmlHelper()) helper->DataPath(os::libraryPath("\\XMLData\\"));
    // A malformed id in the file throws out of here and so out of Create.
    ReadDtmInformationXml();
    auto state = std::make_shared<DTMState>();
    // The state is stored on the context before it is initialised with that context.
    context_->State(state);
    state->Init(context_);
    commObj_->StartFlag(true);
    commObj_->StartMode(2);
}

// Names and dispatch ids for late-bound callers; the table is built once and shared by every
// instance.
const com::MemberTable* DTMMain::members() const {
    using M = com::Members<DTMMain>;
    static const com::MemberTable table{
        M::property("DTMContext", 1, [](DTMMain& d) { return d.DTMContext(); }),
        M::method("InitProperties", 2, [](DTMMain& d) { d.InitProperties(); }),
        M::method("ReadProperties", 3,
                  [](DTMMain& d, std::vector<com::Variant>& args) {
                      // No argument gives InvalidProcedureCall; a missing property bag gives
                      // ObjectVariableNotSet through required.
                      if (args.empty()) throw com::Error(com::err::InvalidProcedureCall, kSource);
                      d.ReadProperties(*required(args[0].toObject<com::PropertyBag>()));
                  }),
        M::method("WriteProperties", 4,
                  [](DTMMain& d, std::vector<com::Variant>& args) {
                      if (args.empty()) throw com::Error(com::err::InvalidProcedureCall, kSource);
                      d.WriteProperties(*required(args[0].toObject<com::PropertyBag>()));
                  }),
    };
    return &table;
}

com::Variant DTMMain::DTMContext() const { return com::Variant(com::ObjectPtr(context_)); }

void DTMMain::trace(std::string_view tag, std::string_view message) const {
    // The tag is appended to kSource; example: "-IDtm_Config" is traced as "DTMMain-IDtm_Config".
    WriteTrace(std::string(kSource) + std::string(tag), message, context_);
}

void DTMMain::channelTrace(std::string_view tag, std::string_view message) const {
    WriteChannelTrace(std::string(kSource) + std::string(tag), message, context_);
}

std::shared_ptr<PXKRT02::ICommunicationManager> DTMMain::communication() const {
    return required(context_->Communication());
}

// Announces the current ~/DataStatus element to the GUIs without changing its value, so the pages
// redraw what it shows.
void DTMMain::reannounceDataStatus() {
    auto element = context_->Parameters()->Item("~/DataStatus");
    context_->GUIs()->ParameterChanged(element, "");
}

void DTMMain::markSaved() {
    auto element = context_->Parameters()->Item("~/DataStatus");
    // Sets the data status to 0 and announces it; both loading and storing the property bag end
    // with this.
    element->TransientValue(com::Variant(int16_t(0)));
    context_->GUIs()->ParameterChanged(element, "");
}

// Only the four descriptive fields are copied; the ids of the target stay as they are.
void DTMMain::copyIdentityDetails(const PXKRT02::IDeviceIdentity& from, PXKRT02::IDeviceIdentity& to) const {
    to.DeviceName(from.DeviceName());
    to.Vendor(from.Vendor());
    to.Descriptor(from.Descriptor());
    to.Date(from.Date());
}

// ---- IDtm: start-up ----------------------------------------------------------------------------

bool DTMMain::Environment(const std::string& systemTag, const com::ObjectPtr& frame) {
    // Without a system tag, a frame, or a frame that offers IDtmEvents, nothing is stored and the
    // answer is false.
    if (systemTag.empty() || !frame || !com::query<FDT::IDtmEvents>(frame)) {
        trace("-IDtm_Environment", "RetValue = FALSE");
        return false;
    }
    context_->SystemTag(systemTag);
    context_->DTMEvents(frame);
    auto identity = required(context_->DeviceIdentity());
    // An identity without both ids skips the type lookup and its error message.
    if (hasText(identity->ManufacturerId()) && hasText(identity->DeviceTypeId())) {
        if (auto supported = identity->FindSupportedType(context_))
            copyIdentityDetails(*supported, *identity);
        else
            context_->ShowError(GetLangText(context_, "devtype_not_supported", identity->ManufacturerId(),
                                            identity->DeviceTypeId(), identity->SubDeviceType()));
    }
    trace("-IDtm_Environment", "RetValue = TRUE");
    return true;
}

bool DTMMain::InitNew(const std::string& deviceType) {
    const auto& create = PXKRT02::RuntimeFactory::instance().deviceIdentity;
    // Without a registered identity factory the call fails with ClassNotRegistered rather than
    // returning false.
    if (!create) throw com::Error(com::err::ClassNotRegistered, kSource);
    auto identity = required(create(context_));
    // An unknown device type returns false before the context's identity or the model is touched.
    if (!identity->SetDeviceType(deviceType, context_)) {
        trace("-IDtm_InitNew", "RetValue = FALSE");
        return false;
    }
    // The context's own identity is initialised from the new one first, because the model is then
    // built for it.
    required(com::query<PXKRT02::IPersistComponent>(context_->DeviceIdentity()))->InitNew(identity);
    dataModel_->CreateModel(context_);
    // An unsupported type still yields true; the user only gets an error message.
    if (auto supported = identity->FindSupportedType(context_))
        copyIdentityDetails(*supported, *identity);
    else
        context_->ShowError(GetLangText(context_, "devtype_not_supported", identity->ManufacturerId(),
                                        identity->DeviceTypeId(), identity->SubDeviceType()));
    // Set after the copy, so the stored device type carries the descriptive details.
    context_->DeviceType(identity);
    // Without an archive library the instance simply has no curves to check.
    if (auto archive = com::getProperty(context_->State(), "Archive"); archive.isObject() && !archive.isNothing())
        com::putProperty(archive.asObject(), "CheckCurveEnabled", com::Variant(int16_t(-1)));
    trace("-IDtm_InitNew", "RetValue = TRUE");
    return true;
}

bool DTMMain::Config(const std::string& userInformation) {
    // The answer is that of SetUserInformation, while the function list is announced as changed in
    // every case.
    const bool ok = required(context_->User())->SetUserInformation(userInformation, context_);
    trace("-IDtm_Config", "");
    // The function list depends on the user. Before Environment there is no frame to tell.
    if (auto events = context_->DTMEvents()) events->OnFunctionChanged(context_->SystemTag());
    return ok;
}

bool DTMMain::SetCommunication(const com::ObjectPtr& communication) {
    auto manager = this->communication();
    // A missing object, or a manager already active, is refused: a running connection keeps its
    // communication.
    if (!communication || manager->IsActive()) {
        trace("-IDtm_SetCommunication", "RetValue = FALSE");
        return false;
    }
    manager->FrameCommunication(communication);
    // Clearing the id makes OnProcessFinished ignore the finish of any disconnect started before
    // this communication.
    disconnectProcessId_.clear();
    trace("-IDtm_SetCommunication", "RetValue = TRUE");
    // Read after the new communication is set; ReleaseCommunication calls Release once only when
    // this was true.
    releaseOnRelease_ = manager->NeedsRelease();
    reannounceDataStatus();
    return true;
}

bool DTMMain::SetLanguage(int32_t languageId) {
    auto guis = context_->GUIs();
    guis->SetLanguage(languageId);
    // True only when the GUI manager took exactly the language asked for.
    bool result = guis->Language() == languageId;
    // Texts of a language the dictionary does not hold come in another one: not what was asked.
    if (auto dictionary = context_->Dictionary(); result && dictionary && context_->Parameters()->IsModelCreated())
        result = PrimaryLangId(dictionary->Language()) == PrimaryLangId(languageId);
    trace("-IDtm_SetLanguage", "");
    return result;
}

// ---- Persistence and parameter documents -------------------------------------------------------

void DTMMain::ReadProperties(com::PropertyBag& bag) {
    // The identity first: the model is built for it.
    required(com::query<PXKRT02::IPersistComponent>(context_->DeviceIdentity()))->ReadFromPropBag(bag);
    // The model is rebuilt for the loaded identity before the context reads the values into it.
    dataModel_->CreateModel(context_);
    context_->ReadFromPropBag(bag);
    trace("-Class_ReadProperties", "");
    // A state just loaded counts as saved.
    markSaved();
}

void DTMMain::WriteProperties(com::PropertyBag& bag) {
    // The pages' parameters are validated before anything is written to the bag.
    context_->GUIs()->ValidateParameters();
    context_->WriteToPropBag(bag);
    trace("-Class_WriteProperties", "");
    markSaved();
}

std::string DTMMain::slotConfiguration() const {
    auto parameters = context_->Parameters();
    std::string block;
    // One line per slot FB1 to FB8, example "FB3: <value>" and CR LF, then the whole string on a
    // last line.
    for (int n = 1; n <= 8; ++n)
        block += "FB" + std::to_string(n) + ": " +
                 parameters->Item("SlaveBusParamSet_FB" + std::to_string(n))->TransientValue().toString() + kCrLf;
    block += parameters->Item("SlaveBusParamSet_WholeString")->TransientValue().toString() + kCrLf;
    return block;
}

std::string DTMMain::GetParameters(const std::string& parameterPath) {
    context_->GUIs()->ValidateParameters();
    // Channels are brought in line with the slave bus parameter set before the document is built
    // from them.
    SynchronizeChannelsWithSlaveBusParamSet(context_);
    const std::string document =
        required(context_->ParameterXml())->GetParameters(context_, parameterPath, kParameterXmlOption);
    // A copy of the whole document, only for a trace that is on.
    if (ChannelTraceOn()) channelTrace("-IDtmParameter_GetParameters", framed(document));
    trace("-IDtmParameter_GetParameters", "");
    return document;
}

bool DTMMain::SetParameters(const std::string& parameterPath, const std::string& document) {
    constexpr const char* tag = "-IDtmParameter_SetParameters";
    // The slot configuration is traced here and again at the end, so the two show what the
    // document changed.
    channelTrace(tag, std::string("Parameter settings at functions begin: ") + kCrLf + slotConfiguration());
    channelTrace(tag, "ParameterPath= " + parameterPath);
    // The masked copy of a whole data set costs as much as applying it: only for a trace that is on.
    if (ChannelTraceOn()) channelTrace(tag, framed(TraceableParameterDocument(document, context_)));
    auto parameters = context_->Parameters();
    // EndUpdate below runs in every case, since everything thrown inside the bracket is caught.
    parameters->BeginUpdate();
    bool result = false;
    std::vector<PXKRT02::RefusedVariable> refused;
    try {
        // refused collects each variable or document-level problem that was not applied.
        result = required(context_->ParameterXml())
                     ->SetParameters(document, context_, parameterPath, kParameterXmlOption, &refused);
    } catch (...) {
        // The frame gets the Boolean: nothing thrown may cross this call, and the update
        // bracket must close whatever happened.
        result = false;
    }
    parameters->EndUpdate();
    trace(tag, "");
    // The word on the whole document first: a frame that shows only the first few still shows it.
    std::stable_partition(refused.begin(), refused.end(), [](const auto& r) {
        return r.name.empty() || r.reason == PXKRT02::VariableAnswer::Conflicting;
    });
    std::vector<PXKRT02::UserText> texts;
    texts.reserve(refused.size());
    // Read once so that every refusal is traced or none is.
    const bool traced = TraceOn();
    for (const auto& r : refused) {
        texts.push_back(refusalText(r));
        // Each refusal is traced in its plain form, with the echoes not marked.
        if (traced) trace(tag, texts.back().plain());
    }
    try {
        // All at once: the frame weighs what to show of them.
        context_->ShowTexts(std::move(texts));
    } catch (...) {
        // The frame's trouble with a message does not change the answer.
    }
    // Traced after the update bracket closed, so it shows the values as applied.
    channelTrace(tag, std::string("Parameter settings at functions end: ") + kCrLf + slotConfiguration());
    return result;
}

// ---- Online requests and communication responses ----------------------------------------------

bool DTMMain::CancelAction(const std::string& invokeId) {
    // The answer is whatever the online process gives for the cancellation.
    const bool result = required(context_->OnlineProcess())->Cancel(invokeId);
    trace("-IDtmOnlineParameter_CancelAction", "");
    return result;
}

bool DTMMain::DownloadRequest(const std::string& invokeId, const std::string& parameterPath) {
    // Pages are validated first so the download uses their current values.
    context_->GUIs()->ValidateParameters();
    const bool result = required(context_->OnlineProcess())->Download(invokeId, parameterPath);
    trace("-IDtmOnlineParameter_DownloadRequest", "");
    return result;
}

bool DTMMain::UploadRequest(const std::string& invokeId, const std::string& parameterPath) {
    context_->GUIs()->ValidateParameters();
    // As with download, the upload starts from validated page values.
    const bool result = required(context_->OnlineProcess())->Upload(invokeId, parameterPath);
    trace("-IDtmOnlineParameter_UploadRequest", "");
    return result;
}

void DTMMain::copyToMonitor(const std::string& response) {
    // The monitor's copy never keeps a response from the runtime.
    try {
        // This parameter holds the id of the open monitor page; an empty id means no monitor is
        // open.
        const com::Variant id = context_->Parameters()->Item("InvokeId_ctl_TR_Monitor")->TransientValue();
        if (id.isEmpty() || id.toString().empty()) return;
        com::ObjectPtr page = context_->GUIs()->GetGUI(id.toString());
        std::vector<com::Variant> args{com::Variant(response)};
        // The page is called late-bound by method name with the response as its only argument.
        com::invoke(page, "DisplayTransactionResponse", args);
    } catch (const com::Error&) {
    }
}

void DTMMain::OnAbort(const std::string& communicationReference) {
    // An abort carries no response, so nothing goes to the monitor.
    communication()->OnAbort(communicationReference);
    trace("-IFdtCommunicationEvents_OnAbort", "");
}

void DTMMain::OnConnectResponse(const std::string& invokeId, const std::string& response) {
    // The monitor gets its copy before the manager handles the response, the same for connect,
    // disconnect and transaction responses.
    copyToMonitor(response);
    communication()->OnConnectResponse(invokeId, response);
    trace("-IFdtCommunicationEvents_OnConnectResponse", "");
}

void DTMMain::OnDisconnectResponse(const std::string& invokeId, const std::string& response) {
    copyToMonitor(response);
    communication()->OnDisconnectResponse(invokeId, response);
    trace("-IFdtCommunicationEvents_OnDisconnectResponse", "");
}

void DTMMain::OnTransactionResponse(const std::string& invokeId, const std::string& response) {
    copyToMonitor(response);
    communication()->OnTransactionResponse(invokeId, response);
    trace("-IFdtCommunicationEvents_OnTransactionResponse", "");
}

void DTMMain::OnChildParameterChanged(const std::string& systemTag) {
    // Child parameter changes and the lock events below are handed to the parameter collection
    // unchanged.
    context_->Parameters()->OnChildParameterChanged(systemTag);
    trace("-IFdtEvents_OnChildParameterChanged", "");
}

void DTMMain::OnLockDataSet(const std::string& systemTag, const std::string& invokeId) {
    context_->Parameters()->OnLockDataSet(systemTag, invokeId);
    trace("-IFdtEvents_OnLockDataSet", "");
}

void DTMMain::OnParameterChanged(const std::string& systemTag, const std::string& parameterPath) {
    context_->Parameters()->OnParameterChanged(systemTag, parameterPath);
    trace("-IFdtEvents_OnParameterChanged", "");
}

bool DTMMain::OnUnlockDataSet(const std::string& systemTag, const std::string& invokeId) {
    const bool result = context_->Parameters()->OnUnlockDataSet(systemTag, invokeId);
    trace("-IFdtEvents_OnUnlockDataSet", "");
    return result;
}

// Handler of ConnectionIsValidated: the connected device is foreign when its manufacturer differs
// from the identity's or its trimmed type is not supported.
void DTMMain::m_CommObj_ConnectionIsValidated(bool& cancel) {
    // The data status is announced on every validation, also for a matching device.
    reannounceDataStatus();
    auto identity = required(context_->DeviceIdentity());
    const com::Variant connectedManufacturer = commObj_->ConnectedManufacturerId();
    const std::string connectedType = commObj_->ConnectedDeviceType();
    const bool foreign =
        !sameId(connectedManufacturer, identity->ManufacturerId()) || !IsDeviceTypeSupported(com::trim(connectedType));
    if (!foreign) return;
    const std::string question =
        GetLangText(context_, "devicetype_not_supported", connectedManufacturer, com::Variant(connectedType)) +
        GetLangText(context_, "devicetype_expected", identity->ManufacturerId(), com::Variant(DtmDeviceName()));
    constexpr int32_t kYesNoExclamation = PXKRT02::msgbox::YesNo | PXKRT02::msgbox::Exclamation;
    // Any answer but No sets cancel; a matching device never asks.
    if (context_->MsgBox(question, kYesNoExclamation) != PXKRT02::msgbox::No) cancel = true;
}

// ---- Release sequence --------------------------------------------------------------------------

bool DTMMain::PrepareToDelete() {
    // Deletion is allowed only with no active communication and no open GUI; then the data set is
    // marked released.
    const bool active = communication()->IsActive();
    const bool open = context_->GUIs()->HasOpenGUIs();
    if (!active && !open) {
        context_->Parameters()->DataSetState(PXKRT02::DataSetReleased);
        trace("-IDtm_PrepareToDelete", "RetValue = TRUE");
        return true;
    }
    trace("-IDtm_PrepareToDelete", "RetValue = FALSE");
    return false;
}

bool DTMMain::PrepareToRelease() {
    constexpr const char* tag = "-IDtm_PrepareToRelease";
    auto guis = context_->GUIs();
    // Open GUIs must close; a failure stops the release before communication is touched.
    if (guis->HasOpenGUIs() && !guis->CloseAllGUIs()) {
        context_->ShowError("Error closing user interaces.");
        trace(tag, "cannot close user interfaces");
        return false;
    }
    auto manager = communication();
    // Active communication is terminated; a failed termination stops the release.
    if (manager->IsActive() && !manager->Terminate()) {
        context_->ShowError("Error terminating communication.");
        trace(tag, "Error terminating communication");
        return false;
    }
    // ReleaseCommunication answers false while the manager is still active.
    if (!ReleaseCommunication()) {
        trace(tag, "cannot release communication");
        return false;
    }
    auto parameters = context_->Parameters();
    // A save is asked for only when this instance holds the lock and the data set is not yet
    // released.
    if (parameters->LockState() == PXKRT02::lockstate::LockedHere &&
        parameters->DataSetState() != PXKRT02::DataSetReleased) {
        if (auto container = context_->FrameContainer()) container->SaveRequest(context_->SystemTag());
    }
    // The data set is marked released whether or not a save was asked for.
    parameters->DataSetState(PXKRT02::DataSetReleased);
    if (auto events = context_->DTMEvents()) events->OnPreparedToRelease(context_->SystemTag());
    trace(tag, "RetValue = TRUE");
    return true;
}

bool DTMMain::PrepareToReleaseCommunication() {
    constexpr const char* tag = "-IDtm_PrepareToReleaseCommunication";
    auto manager = communication();
    if (manager->IsActive()) {
        trace(tag, "Communication is active");
        // A fresh id for each disconnect; OnProcessFinished acts only on a finish that carries it.
        disconnectProcessId_ = NewGuidString(false);
        const bool started = manager->StartDisconnect(disconnectProcessId_, com::self<DTMMain>(this));
        // A disconnect that does not start leaves no id behind, so no later finish is taken for
        // it.
        if (!started) {
            disconnectProcessId_.clear();
            context_->ShowError("Cannot shut down communication.");
            trace(tag, "RetValue = FALSE");
            return false;
        }
        trace(tag, "RetValue = TRUE");
        // True here means the disconnect started; the frame hears OnPreparedToReleaseCommunication
        // later, from OnProcessFinished.
        return true;
    }
    trace(tag, "Communication is not active");
    disconnectProcessId_.clear();
    // With nothing active, the frame's communication is dropped at once and the frame told right
    // away.
    manager->FrameCommunication(nullptr);
    if (auto events = context_->DTMEvents()) {
        events->OnPreparedToReleaseCommunication(context_->SystemTag());
        trace(tag, "OnPreparedToReleaseCommunication sended");
    }
    return true;
}

void DTMMain::OnProcessFinished(const std::string& processId, int32_t) {
    // Other processes, and any finish after the id was cleared, are ignored; the finish code is
    // not used.
    if (processId.empty() || !IsSameText(processId, disconnectProcessId_)) return;
    disconnectProcessId_.clear();
    auto manager = communication();
    // Still active after the disconnect: an error is shown and the communication terminated.
    if (manager->IsActive()) {
        context_->ShowError("Error shutting down communication");
        if (!manager->Terminate()) context_->ShowError("Error terminating communication.");
    }
    // The frame's communication is dropped and the frame told whether or not termination
    // succeeded.
    manager->FrameCommunication(nullptr);
    reannounceDataStatus();
    if (auto events = context_->DTMEvents()) events->OnPreparedToReleaseCommunication(context_->SystemTag());
}

bool DTMMain::ReleaseCommunication() {
    constexpr const char* tag = "-IDtm_ReleaseCommunication";
    auto manager = communication();
    if (manager->IsActive()) {
        trace(tag, "CommunicationIsActive, RetValue = FALSE");
        return false;
    }
    // Release is called at most once for each communication SetCommunication took.
    if (releaseOnRelease_) {
        releaseOnRelease_ = false;
        manager->Release();
    }
    manager->FrameCommunication(nullptr);
    disconnectProcessId_.clear();
    trace(tag, "RetValue = TRUE");
    try {
        reannounceDataStatus();
    } catch (...) {
        // The release has happened and the frame gets its Boolean: nothing may cross this call.
    }
    return true;
}

bool DTMMain::PrivateDialogEnabled(bool enabled) {
    // Always true once the context has the setting.
    context_->PrivateDialogEnabled(enabled);
    trace("-IDtm_PrivateDialogEnabled", "");
    return true;
}

// ---- Information, functions, channels, documentation -------------------------------------------

std::string DTMMain::GetFunctions(const std::string& operationPhase) {
    trace("-IDtm_GetFunctions", "");
    // The list is the same in every phase: a phase we cannot read changes nothing of it.
    auto phase = std::make_shared<PXKRT02::OperationPhase>();
    // A phase that cannot be parsed reaches the function manager as a null phase.
    if (!phase->Parse(operationPhase, context_)) phase.reset();
    return functionMan_->GetFunctions(context_, phase);
}

bool DTMMain::InvokeFunctionRequest(const std::string& invokeId, const std::string& functionCall) {
    trace("-IDtm_InvokeFunctionRequest", "");
    auto call = std::make_shared<PXKRT02::FunctionCall>();
    // A call that cannot be parsed returns false without reaching the function manager.
    if (!call->Parse(functionCall, context_)) return false;
    return functionMan_->InvokeFunctionRequest(context_, invokeId, call);
}

std::string DTMMain::GetActiveXProgId(const std::string& functionCall) {
    auto call = std::make_shared<PXKRT02::FunctionCall>();
    if (!call->Parse(functionCall, context_)) {
        trace("-IDtmActiveXInformation_GetActiveXProgId", "ProgId empty");
        return "";
    }
    const std::string progId = functionMan_->GetActiveXProgId(context_, call);
    trace("-IDtmActiveXInformation_GetActiveXProgId", "ProgId ok");
    return progId;
}

std::string DTMMain::GetActiveXGuid(const std::string& functionCall) {
    const std::string progId = GetActiveXProgId(functionCall);
    std::string result;
    os::Guid clsid;
    // The class id is given only for a ProgID that is registered; otherwise the text stays empty.
    if (!progId.empty() && IsProgIdRegistered(progId, clsid)) result = GuidToString(clsid);
    trace("-IDtmActiveXInformation_GetActiveXGuid", "");
    return result;
}

com::ObjectPtr DTMMain::GetChannels() {
    SynchronizeChannelsWithSlaveBusParamSet(context_);
    // Both the channels object and its list must exist, or the call fails with
    // ObjectVariableNotSet.
    auto list = required(required(context_->Parameters()->Channels())->ChannelList());
    const int32_t count = list->Count();
    // The list counts from 1 to Count.
    for (int32_t i = 1; i <= count; ++i) {
        const std::string xml = required(list->Item(i))->GetChannelParameters("", kProfibusDPV1ProtocolId);
        if (ChannelTraceOn()) channelTrace("-IDtmParameter_GetChannels", framed(xml));
    }
    trace("-IDtmChannel_GetChannels", "");
    return list;
}

std::string DTMMain::GetDocumentation(const std::string& functionCall) {
    context_->GUIs()->ValidateParameters();
    auto call = std::make_shared<PXKRT02::FunctionCall>();
    std::string document;
    if (call->Parse(functionCall, context_)) document = functionMan_->GetDocumentation(context_, call);
    trace("-IDtmDocumentation_GetDocumentation", "");
    return document;
}

std::string DTMMain::GetInformation() {
    auto dictionary = required(context_->Dictionary());
    // The dictionary is loaded on the first call only; a language it cannot set falls back to the
    // primary language alone.
    if (!dictionary->LoadedDocument()) {
        dictionary->Load(context_, "DTMDictionary");
        const int32_t language = context_->GUIs()->Language();
        if (!dictionary->SetLanguage(language, true))
            dictionary->SetLanguage(MakeLCID(PrimaryLangId(language), 0, 0), true);
    }
    PXKRT02::DtmInfoBuilder builder;
    std::string document = builder.Build(context_);
    // Keys are translated before the placeholders are replaced, so the paths are never taken for
    // keys.
    dictionary->TranslateText(context_, document, "keys", "text");
    // Each placeholder is replaced everywhere by an escaped path, since it lands inside the XML
    // document.
    replaceAll(document, "PathToDeviceIcon", xmlEscaped(os::libraryPath("\\Resources\\device.ico")));
    replaceAll(document, "PathToGSDFile", xmlEscaped(os::libraryPath("\\Resources\\VelmE801.gsd")));
    trace("-IDtmInformation_GetInformation", "");
    return document;
}

}  // namespace QDV730DTM
