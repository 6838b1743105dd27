#include "host/CommandLineFrame.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <istream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <sstream>
#include <string_view>
#include <utility>

#include "host/BusLog.h"
#include "host/DeviceImage.h"
#include "host/FrameApplication.h"
#include "host/FrameCommunication.h"
#include "host/FrameDocuments.h"
#include "host/PageCommand.h"
#include "host/PromptTerminal.h"
#include "host/Qdv730Parameters.h"
#include "host/SimulatedDevice.h"
#include "host/Summary.h"
#include "platform/com/Collection.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Error.h"
#include "platform/com/SafeFile.h"
#include "platform/com/Variant.h"
#include "platform/fdt/IDtmActiveXControl.h"
#include "platform/fdt/IDtmActiveXInformation.h"
#include "platform/fdt/IDtmChannel.h"
#include "platform/fdt/IDtmDocumentation.h"
#include "platform/fdt/IDtmInformation.h"
#include "platform/fdt/IDtmParameter.h"
#include "platform/fdt/IFdtChannel.h"
#include "platform/fdt/UserLevels.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/Driver.h"
#include "platform/ui/UserControl.h"
#include "platform/xml/Document.h"
#include "platform/xml/Namespaces.h"
#include "platform/xml/Node.h"

namespace host {

namespace {

constexpr int32_t kEnglish = 1033;
constexpr const char* kProgram = "qdv730-frame";
constexpr const char* kDefaultProject = "project.qdv";
constexpr const char* kProfibusProtocol = "036D1497-387B-11D4-86E1-00E0987270B9";
constexpr const char* kEngineering = "engineering";
// Without --user the frame works as the engineer who sets the device up.
constexpr const char* kDefaultUserLevel = "planningEngineer";

// The request cannot be served: exit status 1 with this message.
struct Refused {
    std::string message;
    bool shown = false;  // the message is as it is shown (a verdict's words): not escaped again
};
// The command line is wrong: exit status 2. Its message as it is shown: each text it echoes from
// the command line escaped where it is put in (ui::echo, ui::printable).
struct BadUsage {
    std::string message;
};

class Session;
using Handler = int (*)(Session&);
using ArgumentCheck = void (*)(const std::vector<std::string>& args);

// A command of the frame: its name, how many arguments it takes and what they must be, what
// carries it out, and its line of the usage text.
struct CommandSpec {
    const char* name;
    size_t minArgs;
    size_t maxArgs;
    ArgumentCheck check;  // nullptr: any text
    Handler handler;
    const char* synopsis;
    const char* what;
};

void onlineSwitch(const std::vector<std::string>& args);
void functionIdArgument(const std::vector<std::string>& args);
void pageArguments(const std::vector<std::string>& args);
int runNew(Session& session);
int runInfo(Session& session);
int runFunctions(Session& session);
int runProgId(Session& session);
int runUpload(Session& session);
int runDownload(Session& session);
int runGet(Session& session);
int runSet(Session& session);
int runDoc(Session& session);
int runChannels(Session& session);
int runPage(Session& session);

constexpr CommandSpec kCommands[] = {
    {"new", 0, 0, nullptr, &runNew, "new", "create the project's device instance and save the project"},
    {"info", 0, 0, nullptr, &runInfo, "info", "print the device information document"},
    {"functions", 0, 1, &onlineSwitch, &runFunctions, "functions [--online]",
     "print the function list, offline or connected to the device"},
    {"progid", 1, 1, &functionIdArgument, &runProgId, "progid ID", "print the ProgID of the page of function ID"},
    {"upload", 0, 0, nullptr, &runUpload, "upload", "read the whole data set from the device and save"},
    {"download", 0, 0, nullptr, &runDownload, "download", "write the whole data set to the device and save"},
    {"get", 0, 1, nullptr, &runGet, "get [PATH]", "print the parameter document below PATH"},
    {"set", 2, 2, nullptr, &runSet, "set PATH FILE", "apply a parameter document (FILE - reads stdin) and save"},
    {"doc", 0, 1, &functionIdArgument, &runDoc, "doc [ID]", "print the documentation of function ID or of the device"},
    {"channels", 0, 0, nullptr, &runChannels, "channels", "print each channel with its parameter document"},
    {"page", 1, SIZE_MAX, &pageArguments, &runPage, "page ID[+ID]... [[@ID] ACTION]...",
     "open the pages of the functions in turn, run the actions (on the first page,\n"
     "or on page ID after @ID), print the message boxes, then each page"},
};

struct Invocation {
    std::string project = kDefaultProject;
    std::optional<std::string> device;
    std::optional<std::string> busLog;
    std::string user = kDefaultUserLevel;
    std::optional<int32_t> language;
    const CommandSpec* command = nullptr;
    std::vector<std::string> args;
    bool help = false;
};

std::optional<int32_t> wholeNumber(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < 0) return std::nullopt;
    return value;
}

void onlineSwitch(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] != "--online")
        throw BadUsage{"functions takes only --online, not " + ui::echo(args[0])};
}

void functionIdArgument(const std::vector<std::string>& args) {
    if (!args.empty() && !wholeNumber(args[0]))
        throw BadUsage{"a function id is a whole number, not " + ui::echo(args[0])};
}

void pageArguments(const std::vector<std::string>& args) {
    try {
        parsePageCommand(args);
    } catch (const PageUsageError& e) {
        throw BadUsage{e.what()};
    }
}

std::string andMore(size_t more) { return "and " + std::to_string(more) + " more"; }

// What the DTM said about the variables of a document it did not take, or of a transfer, as the
// end of one line after its first words (": a; b; and 7 more"), "" when it said nothing. Only what
// is shown is escaped: a document of thousands of refusals shows five.
std::string refusals(const std::vector<PXKRT02::UserText>& texts, std::string_view lead = ": ") {
    if (texts.empty()) return "";
    return std::string(lead) + com::firstFewJoined(
                                   texts.size(), "; ", [&](size_t k) { return shown(texts[k]); }, andMore);
}

// A text of the DTM that says these words alone, whoever told it.
bool says(const PXKRT02::UserText& text, std::string_view words) {
    return text.parts.size() == 1 && !text.parts.front().echo && text.parts.front().text == words;
}

// The level's own name, however it was given.
std::string userLevel(const std::string& text) {
    if (const auto rank = FDT::userLevelRank(text)) return std::string(FDT::kUserLevelNames[*rank]);
    std::string known;
    for (const auto name : FDT::kUserLevelNames) known += (known.empty() ? "" : ", ") + std::string(name);
    throw BadUsage{"unknown user level " + ui::echo(echoed(text)) + " (" + known + " or 0-" +
                   std::to_string(FDT::kUserLevelNames.size() - 1) + ")"};
}

Invocation parse(const std::vector<std::string>& args) {
    Invocation inv;
    size_t i = 0;
    // Options come before the command; "--name value" and "--name=value" are both taken.
    for (; i < args.size() && args[i].starts_with("-"); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (const size_t eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (name == "--help" || name == "-h") {
            inv.help = true;
            return inv;
        }
        static const std::set<std::string> withValue{"--project", "--device", "--bus-log", "--user", "--lang"};
        if (!withValue.count(name)) throw BadUsage{"unknown option " + ui::printable(echoed(name))};
        if (!value) {
            if (i + 1 >= args.size()) throw BadUsage{ui::printable(name) + " needs a value"};
            value = args[++i];
        }
        if (value->empty()) throw BadUsage{ui::printable(name) + " needs a value"};
        if (name == "--project") {
            inv.project = *value;
        } else if (name == "--device") {
            inv.device = *value;
        } else if (name == "--bus-log") {
            inv.busLog = *value;
        } else if (name == "--user") {
            inv.user = userLevel(*value);
        } else {
            inv.language = wholeNumber(*value);
            if (!inv.language || *inv.language == 0)
                throw BadUsage{"--lang takes a language id such as 1033, not " + ui::echo(echoed(*value))};
        }
    }
    if (i >= args.size()) throw BadUsage{"no command given"};
    for (const auto& spec : kCommands)
        if (args[i] == spec.name) inv.command = &spec;
    if (!inv.command) throw BadUsage{"unknown command " + ui::echo(echoed(args[i]))};
    inv.args.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    const CommandSpec& spec = *inv.command;
    if (inv.args.size() < spec.minArgs || inv.args.size() > spec.maxArgs)
        throw BadUsage{std::string("usage: ") + kProgram + " [options] " + spec.synopsis};
    if (spec.check) spec.check(inv.args);
    return inv;
}

// A verdict as the first words of a line: "The download was not carried out: ...".
std::string sentence(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::string describe(const com::Error& e) {
    std::string text = e.description().empty() ? std::string(e.what()) : e.description();
    if (text.empty()) text = "error " + std::to_string(e.number());
    return text;
}

// The documentation of several functions as one document: the first one with the variables of
// the others added, each variable once.
std::string mergeDocumentation(const std::vector<std::string>& documents) {
    xml::Document merged;
    xml::Node into;
    std::set<std::string> names;
    // The variables are in the namespace of the list findElement found them in.
    const auto variablesOf = [](const xml::Node& variables) {
        return xml::childrenOfSameNamespace(variables, "DocumentVariable");
    };
    const auto variableName = [](const xml::Node& v) {
        return std::string(xml::attribute(v, "", "name").value_or(""));
    };
    for (const auto& text : documents) {
        xml::Document doc;
        if (text.empty() || !xml::loadText(doc, text)) continue;
        xml::Node variables = findElement(doc, "DocumentVariables");
        if (!variables) continue;
        if (!into) {
            merged.reset(doc);
            into = findElement(merged, "DocumentVariables");
            for (const xml::Node& v : variablesOf(into)) names.insert(variableName(v));
            continue;
        }
        for (const xml::Node& v : variablesOf(variables))
            if (names.insert(variableName(v)).second) into.append_copy(v);
    }
    if (!into) return "";
    return xml::toString(merged);
}

// The errors the DTM reports to the frame while a command runs, kept for the command to print;
// questions go on to the frame's prompt.
class CollectedErrors : public PXKRT02::IPrompt {
  public:
    explicit CollectedErrors(std::shared_ptr<PXKRT02::IPrompt> prompt) : prompt_(std::move(prompt)) {}
    std::string typeName() const override { return "CollectedErrors"; }
    void ShowError(const std::string& text) override { texts_.emplace_back(text); }
    void ShowText(const PXKRT02::UserText& text) override { texts_.push_back(text); }
    void ShowTexts(std::vector<PXKRT02::UserText> texts) override {
        if (texts_.empty())
            texts_ = std::move(texts);
        else
            std::ranges::move(texts, std::back_inserter(texts_));
    }
    int32_t MsgBox(const std::string& text, int32_t style, const std::string& title) override {
        return prompt_->MsgBox(text, style, title);
    }
    void ReportCommand(const PXKRT02::CommandReport& report) override { prompt_->ReportCommand(report); }
    std::vector<PXKRT02::UserText> take() { return std::exchange(texts_, {}); }

  private:
    std::shared_ptr<PXKRT02::IPrompt> prompt_;
    std::vector<PXKRT02::UserText> texts_;
};

// The time of the samples while pages are open: the simulated device's time counted from a fixed
// day, so what the device measures (the archive's samples) moves with "wait" and reads the same on
// every run. Everything else, the trace among it, keeps the computer's time.
class DeviceSampleClock : public os::Clock {
  public:
    explicit DeviceSampleClock(std::shared_ptr<SimulatedDevice> device) : device_(std::move(device)) {}
    int64_t monotonicMs() const override { return device_->now(); }
    os::LocalTime localNow() const override {
        static const double day0 = os::oleDateFromLocalTime({2024, 1, 1});
        return os::localTimeFromOleDate(day0 + static_cast<double>(device_->now()) / (24.0 * 60 * 60 * 1000));
    }

  private:
    std::shared_ptr<SimulatedDevice> device_;
};

// Puts the sample clock it replaced back.
class SampleClockInstalled {
  public:
    explicit SampleClockInstalled(std::shared_ptr<os::Clock> clock) : previous_(os::setSampleClock(std::move(clock))) {}
    ~SampleClockInstalled() { os::setSampleClock(std::move(previous_)); }
    SampleClockInstalled(const SampleClockInstalled&) = delete;
    SampleClockInstalled& operator=(const SampleClockInstalled&) = delete;

  private:
    std::shared_ptr<os::Clock> previous_;
};

// Runs one command against the project's instance.
class Session {
    friend int runNew(Session&);
    friend int runInfo(Session&);
    friend int runFunctions(Session&);
    friend int runProgId(Session&);
    friend int runUpload(Session&);
    friend int runDownload(Session&);
    friend int runGet(Session&);
    friend int runSet(Session&);
    friend int runDoc(Session&);
    friend int runChannels(Session&);
    friend int runPage(Session&);

  public:
    Session(const Invocation& inv, const CommandLineFrame::Options& options, std::istream& in, std::ostream& out,
            std::ostream& err)
        : inv_(inv), options_(options), in_(in), out_(out), err_(err) {}

    ~Session() {
        // A command that ended early still lets the instance go in order; nothing is reported.
        try {
            close();
        } catch (...) {
        }
    }

    int run() {
        refuseOtherThanRegularFiles();
        // Time passes only where a command says so ("wait"), the same on every run.
        ownLoop_ = options_.loop ? nullptr : std::make_unique<ui::Scheduler>(ui::Scheduler::ClockKind::Virtual);
        ui::Scheduler& loop = options_.loop ? *options_.loop : *ownLoop_;
        install_ = std::make_unique<ui::Scheduler::Install>(loop);
        auto prompt = options_.prompt;
        if (!prompt) prompt = std::make_shared<PromptTerminal>(in_, err_);
        if (inv_.command->handler == &runPage) prompt = pagePrompt_ = std::make_shared<PagePrompt>(prompt, out_);
        try {
            // Held to the end of the command, so commands on one project take turns.
            projectLock_.emplace(inv_.project);
        } catch (const com::Error& e) {
            throw Refused{describe(e)};
        }
        // A frame without a prompt hears what became of an upload through the DTM's error messages
        // too. Pages keep the prompt: their boxes and clicks are printed through it.
        const bool fdtOnly = inv_.command->handler != &runPage && fdtOnlyFrame();
        if (inv_.command->handler == &runSet || inv_.command->handler == &runDownload ||
            (fdtOnly && (inv_.command->handler == &runUpload || inv_.command->handler == &runFunctions)))
            prompt = dtmErrors_ = std::make_shared<CollectedErrors>(prompt);

        FrameApplication::Options frameOptions;
        frameOptions.fdtOnly = fdtOnly;
        frameOptions.libraryPath = options_.libraryPath;
        frameOptions.linkedServer = options_.linkedServer;
        frameOptions.registryFile = options_.registryFile;
        frameOptions.projectFile = inv_.project;
        frame_ = std::make_shared<FrameApplication>(frameOptions, prompt, loop);
        try {
            frame_->project().load();
        } catch (const com::Error& e) {
            // A file that cannot be reached is named by its error; what is wrong inside it is not.
            throw Refused{e.number() == com::err::PathFileAccess ? describe(e) : inv_.project + ": " + describe(e)};
        }
        frame_->loadLibrary();

        return inv_.command->handler(*this);
    }

    // Releases communication and instance; errors pass on.
    void close() {
        if (!frame_ || !opened_) return;
        if (bus_) {
            bus_.reset();
            frame_->releaseCommunication(kProjectSystemTag);
        }
        opened_ = false;
        frame_->release(kProjectSystemTag);
    }

  private:
    // A pipe or a device would hold the command in its open, a folder is no file: every file the
    // command names is looked at before anything is locked or opened.
    void refuseOtherThanRegularFiles() const {
        std::vector<std::pair<std::string, std::string>> files{{"The project", inv_.project}};
        if (inv_.device) files.emplace_back("The device image", *inv_.device);
        if (inv_.busLog) files.emplace_back("The bus log", *inv_.busLog);
        if (inv_.command->handler == &runSet && inv_.args[1] != "-")
            files.emplace_back("The parameter document", inv_.args[1]);
        for (const auto& [what, path] : files) {
            std::error_code ec;
            const auto status = std::filesystem::status(path, ec);
            if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
                throw Refused{what + " " + path + " is not a regular file"};
        }
    }

    // A line of the frame's own on the output or as a warning, escaped as every text it prints.
    void say(const std::string& line) { out_ << ui::printable(line) << '\n'; }
    void warn(const std::string& line) { err_ << kProgram << ": warning: " << ui::printable(line) << std::endl; }

    int print(const std::string& document, const std::string& refusal) {
        if (document.empty()) throw Refused{refusal};
        out_ << document;
        if (document.back() != '\n') out_ << '\n';
        return kExitOk;
    }

    int32_t functionId() const { return *wholeNumber(inv_.args.at(0)); }

    template <class I>
    std::shared_ptr<I> offered(const std::shared_ptr<FDT::IDtm>& dtm, const char* name) {
        auto i = com::query<I>(dtm);
        if (!i) throw Refused{std::string("The DTM offers no ") + name};
        return i;
    }
    std::shared_ptr<FDT::IDtmInformation> information(const std::shared_ptr<FDT::IDtm>& dtm) {
        return offered<FDT::IDtmInformation>(dtm, "device information");
    }
    std::shared_ptr<FDT::IDtmActiveXInformation> activeX() {
        return offered<FDT::IDtmActiveXInformation>(open(), "page information");
    }
    std::shared_ptr<FDT::IDtmParameter> parameters() {
        return offered<FDT::IDtmParameter>(open(), "parameter documents");
    }

    // Hands the instance the frame's user and language.
    void configure(const std::shared_ptr<FDT::IDtm>& dtm) {
        if (!dtm->Config(userInformation(inv_.user, inv_.project, environment("USER").value_or(""))))
            throw Refused{"The DTM refused the user level " + inv_.user};
        // A frame always hands its language; without --lang it is English.
        const int32_t language = inv_.language.value_or(kEnglish);
        if (dtm->SetLanguage(language)) return;
        if (language == kEnglish || !dtm->SetLanguage(kEnglish))
            throw Refused{"The DTM does not offer the language " + std::to_string(language)};
        warn("the DTM does not offer the language " + std::to_string(language) + "; English (" +
             std::to_string(kEnglish) + ") is used instead");
    }

    // The project's instance, opened and configured.
    std::shared_ptr<FDT::IDtm> open() {
        if (opened_) return frame_->instance(kProjectSystemTag);
        if (!frame_->project().contains(kProjectSystemTag)) {
            if (!os::fileExists(inv_.project))
                throw Refused{"There is no project " + inv_.project + "; create one with 'new'"};
            throw Refused{"The project " + inv_.project + " holds no device " + kProjectSystemTag};
        }
        auto dtm = frame_->openInstance(kProjectSystemTag);
        if (!dtm) throw Refused{"The DTM refused to open the device of " + inv_.project};
        opened_ = true;
        configure(dtm);
        return dtm;
    }

    // The device type of a new instance: the first one the DTM's own information names.
    std::string deviceType() {
        auto info = com::query<FDT::IDtmInformation>(frame_->createByProgId(kDtmProgId));
        if (!info) throw Refused{"The DTM offers no device information"};
        auto type = deviceTypeDocument(info->GetInformation());
        if (!type) throw Refused{"The DTM's device information names no device type"};
        return *type;
    }

    int createProject() {
        // A project is never overwritten: its device data would be lost.
        if (!frame_->project().systemTags().empty())
            throw Refused{"The project " + inv_.project + " already holds a device"};
        auto dtm = frame_->newInstance(kProjectSystemTag, deviceType());
        if (!dtm) throw Refused{"The DTM refused to create a new device"};
        opened_ = true;
        configure(dtm);
        frame_->saveInstance(kProjectSystemTag);
        say("Created " + inv_.project + " with the device " + kProjectSystemTag);
        return kExitOk;
    }

    // Whether the command talks to the device (and so writes its image back).
    bool worksOnDevice() const {
        const Handler h = inv_.command->handler;
        return h == &runUpload || h == &runDownload || h == &runPage || (h == &runFunctions && !inv_.args.empty());
    }

    // The device image as the command found it, read once; for a command that works on the
    // device, under its lock, held from this read to the write-back. None when there is no file.
    const std::optional<DeviceImage>& deviceImage() {
        if (imageRead_) return image_;
        imageRead_ = true;
        std::error_code ec;
        if (!inv_.device || !std::filesystem::is_regular_file(*inv_.device, ec)) return image_;
        if (worksOnDevice()) deviceLock_.emplace(*inv_.device);
        image_ = DeviceImage::load(*inv_.device, &imageReport_);
        return image_;
    }

    // Whether the device image asks for a frame that offers the DTM the FDT interfaces alone. An
    // image that cannot be read asks for nothing here: the device says what is wrong with it.
    bool fdtOnlyFrame() {
        try {
            const auto& image = deviceImage();
            return image && image->option(SimulatedDevice::kFrameOption) == SimulatedDevice::kFrameFdtOnly;
        } catch (...) {
            return false;
        }
    }

    std::optional<std::string> environment(const std::string& name) const {
        if (options_.environment) return options_.environment(name);
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

    std::shared_ptr<SimulatedDevice> makeDevice() {
        DeviceImage image;
        std::error_code ec;
        const bool exists = inv_.device && std::filesystem::exists(*inv_.device, ec);
        // Held from the read to the write-back, also for an image that is created.
        if (inv_.device && !deviceLock_) deviceLock_.emplace(*inv_.device);
        if (exists) {
            // An image that could not be read is read again, to say what is wrong with it.
            if (!image_) image_ = DeviceImage::load(*inv_.device, &imageReport_);
            image = std::move(*image_);
            image_.reset();
            const DeviceImage::LoadReport& report = imageReport_;
            // Options alone ask for a behaviour of the device a missing image would start as.
            if (image.size() == 0 && !image.options().empty() && image.states().empty() && image.rates().empty() &&
                image.factoryChanges().empty()) {
                DeviceImage builtIn = qdv730::defaultImage();
                for (const auto& [name, value] : image.options()) builtIn.setOption(name, value);
                image = std::move(builtIn);
            }
            if (image.size() == 0) throw Refused{"The device image " + *inv_.device + " holds no entries"};
            if (!report.skippedLines.empty())
                warn(std::to_string(report.skippedLines.size()) + " line(s) of " + *inv_.device +
                     " skipped, the first at line " + std::to_string(report.skippedLines.front()));
            const auto problems = summarised(SimulatedDevice::imageProblems(image), [](size_t more) {
                return std::to_string(more) + " more options or states the device does not take";
            });
            for (const auto& problem : problems) warn(*inv_.device + ": " + problem + "; ignored");
        } else {
            image = qdv730::defaultImage();
        }
        auto device = std::make_shared<SimulatedDevice>(std::move(image));
        device_ = device;
        if (options_.prepareDevice) options_.prepareDevice(*device);
        // The device lives on the frame's clock, so that a page's "wait" is the device's time too.
        device->setClock([&loop = frame_->loop()] { return loop.now(); });
        // The device's secrets come from the environment only, never from this program.
        if (auto code = environment(kServiceCodeVariable); code && !code->empty()) device->setServiceCode(*code);
        if (auto password = environment(kSupervisorPasswordVariable); password && !password->empty())
            device->setSupervisorPassword(*password);
        return device;
    }

    void connect() {
        if (bus_) return;
        // The device and the log are checked before the instance is opened.
        std::shared_ptr<BusLog> log;
        if (inv_.busLog) {
            if (!os::appendText(*inv_.busLog, "")) throw Refused{"The bus log " + *inv_.busLog + " cannot be written"};
            log = BusLog::appendingTo(*inv_.busLog);
        }
        busLog_ = log;
        auto bus = std::make_shared<FrameCommunication>(makeDevice(), &frame_->loop());
        bus->setBusLog(log);
        open();
        if (!frame_->connect(kProjectSystemTag, bus)) throw Refused{"The DTM refused the communication"};
        bus_ = bus;
    }

    // Upload or download with one progress line on the error stream, judged as every command is:
    // by what the runtime reported of its end and what the channel saw meanwhile.
    Verdict transfer(bool up) {
        connect();
        const std::string label = up ? "Upload" : "Download";
        const bool inPlace = options_.progressInPlace;
        int32_t shown = -1;
        record_ = bus_->openRecord();
        auto show = [&](int32_t percent) {
            if (inPlace) {
                err_ << '\r' << label << std::setw(4) << percent << '%';
            } else {
                if (shown < 0) err_ << label;
                err_ << ' ' << percent << '%';
            }
            err_.flush();
            shown = percent;
        };
        frame_->setProgress([&](const std::string&, int32_t percent) {
            if (inPlace ? percent != shown : percent / 25 * 25 > shown) show(inPlace ? percent : percent / 25 * 25);
        });
        const bool done = up ? frame_->upload(kProjectSystemTag) : frame_->download(kProjectSystemTag);
        frame_->setProgress({});
        if (done && shown != 100) show(100);
        if (shown >= 0) err_ << '\n';
        err_.flush();
        using Report = PXKRT02::CommandReport;
        const std::string subject = up ? "the upload" : "the download";
        // What the DTM said of it beside the verdict: what it told the frame meanwhile, and the
        // notes of the end that the verdict does not say.
        said_ = dtmErrors_ ? dtmErrors_->take() : std::vector<PXKRT02::UserText>{};
        // A frame that hears no report of the end (one that offers no prompt) takes the DTM's
        // word: a transfer it says was not carried out ends with its verdict, the last thing it
        // told; one carried out is judged by what the channel carried.
        if (!frame_->transferReport() && frame_->transferFinished() && !done && !said_.empty()) {
            Verdict told{.kind = Verdict::Kind::NotCarriedOut, .subject = subject, .text = host::shown(said_.back())};
            said_.pop_back();
            return told;
        }
        Report end = frame_->transferReport().value_or(
            Report{.event = done ? Report::Event::CarriedOut : Report::Event::Failed, .cause = Report::Cause::Device});
        if (!frame_->transferReport())
            for (const auto& e : record_->exchanges())
                if (e.transaction != 0) end.transactions.push_back(e.transaction);
        for (const auto& note : end.notes)
            if (!note.notTaken) said_.push_back(note.text);
        return judge({.subject = subject,
                      .exchanges = record_->exchanges(),
                      .reports = {&end, 1},
                      .unfinished = !frame_->transferFinished()});
    }

    // A transfer not carried out, refused in its verdict's words and what the DTM said of it.
    [[noreturn]] void refuse(const Verdict& v) const { throw Refused{sentence(v.text) + refusals(said_, "; "), true}; }

    // A transfer carried out; one that was not is refused.
    Verdict transferred(bool up) {
        Verdict v = transfer(up);
        if (v.failed()) refuse(v);
        return v;
    }

    void upload() { transferred(true); }

    // The project saved after a transfer carried out, and said: a remark first where there is one.
    // done as it is shown.
    int saveTransferred(const std::string& done, const std::string& remark = "") {
        frame_->saveInstance(kProjectSystemTag);
        if (!remark.empty()) out_ << remark << '\n';  // a verdict's line, as it is shown
        out_ << done << "; saved " << ui::printable(inv_.project) << '\n';
        return kExitOk;
    }

    int uploadAndSave() {
        const Verdict v = transfer(true);
        if (v.failed() && !v.restTaken) refuse(v);
        // A device's "no value" is an answer: said, with the value each such parameter kept.
        if (v.failed()) {
            // What the DTM took is kept, and what it did not take is said.
            frame_->saveInstance(kProjectSystemTag);
            throw Refused{sentence(v.text) + refusals(said_, "; ") + "; saved " + ui::printable(inv_.project), true};
        }
        return saveTransferred("Uploaded from the device" + refusals(said_));
    }

    int downloadAndSave() {
        const Verdict v = transferred(false);
        // What the user's level kept from the device the DTM says; how much went the channel saw.
        const int written = ExchangeRecord::tally(record_->exchanges()).writes;
        const std::string kept = refusals(said_);
        if (written == 0 && !kept.empty()) throw Refused{"The download wrote nothing to the device" + kept, true};
        return saveTransferred("Downloaded " + std::to_string(written) + " parameter(s) to the device" + kept,
                               v.cutOff ? v.line() : "");
    }

    int functions() {
        auto dtm = open();
        // Connected means: the DTM has talked to the device, which an upload does.
        if (!inv_.args.empty()) upload();
        return print(dtm->GetFunctions(operationPhase(kEngineering)), "The DTM gave no function list");
    }

    int get() {
        const std::string path = inv_.args.empty() ? "" : inv_.args[0];
        const Refused refusal{"There are no parameters at " + ui::echo(path), true};
        const std::string document = parameters()->GetParameters(path);
        xml::Document doc;
        if (document.empty() || !xml::loadText(doc, document) || !findElement(doc, "DtmVariable")) throw refusal;
        return print(document, "");  // never empty here
    }

    int set() {
        const std::string& path = inv_.args[0];
        const std::string& file = inv_.args[1];
        std::string document;
        if (file == "-") {
            document.assign(std::istreambuf_iterator<char>(in_), std::istreambuf_iterator<char>());
        } else {
            auto text = os::readFile(file);
            if (!text) throw Refused{"The parameter document " + file + " cannot be read"};
            document = std::move(*text);
        }
        const bool taken = parameters()->SetParameters(path, document);
        const std::vector<PXKRT02::UserText> said = dtmErrors_->take();
        // A document that changes nothing, as the DTM says, leaves the project file as it was.
        const bool saved = taken && std::none_of(said.begin(), said.end(), [](const PXKRT02::UserText& text) {
                               return says(text, FDT::kDocumentChangesNothing);
                           });
        // The refusal names what the DTM said about each variable it did not take. A partly
        // taken document is not saved: the project stays as it was.
        const std::string why = refusals(said);
        if (!taken)
            throw Refused{"The DTM refused the parameter document for " + ui::echo(path) + why + "; " +
                              ui::printable(inv_.project) + " is unchanged",
                          true};
        if (saved) frame_->saveInstance(kProjectSystemTag);
        // What the DTM passed over (a variable without a value) is said beside the success.
        out_ << "Set " << ui::echo(path) << why
             << ui::printable("; " + (saved ? "saved " + inv_.project : inv_.project + " is unchanged")) << '\n';
        return kExitOk;
    }

    int documentation() {
        auto doc = offered<FDT::IDtmDocumentation>(open(), "documentation");
        if (!inv_.args.empty())
            return print(doc->GetDocumentation(functionCall(functionId())),
                         "Function " + inv_.args[0] + " has no documentation");
        std::vector<std::string> parts;
        for (int32_t id : kDocumentedFunctions) parts.push_back(doc->GetDocumentation(functionCall(id)));
        return print(mergeDocumentation(parts), "The DTM gave no documentation");
    }

    int channels() {
        auto owner = offered<FDT::IDtmChannel>(open(), "channels");
        const com::ObjectPtr list = owner->GetChannels();
        // The list is a collection reached by late binding, as every frame reaches it.
        if (!list) throw Refused{"The DTM gave no channel list"};
        std::vector<std::shared_ptr<FDT::IFdtChannel>> items;
        try {
            const int32_t count = com::getProperty(list, "Count").toLong();
            for (int32_t i = 1; i <= count; ++i) {
                std::vector<com::Variant> args{com::Variant(i)};
                const com::Variant item = com::invoke(list, "Item", args);
                if (item.isObject()) items.push_back(com::query<FDT::IFdtChannel>(item.asObject()));
            }
        } catch (const com::Error&) {
            throw Refused{"The DTM gave no channel list"};
        }
        out_ << items.size() << " channel(s)\n";
        for (const auto& channel : items) {
            if (!channel) continue;
            say("Channel " + channel->GetChannelPath());
            std::string document = channel->GetChannelParameters("", kProfibusProtocol);
            out_ << document;
            if (document.empty() || document.back() != '\n') out_ << '\n';
        }
        return kExitOk;
    }

    int page() {
        const PageCommand command = parsePageCommand(inv_.args);
        PageRun run{.loop = &frame_->loop(), .prompt = pagePrompt_};
        std::map<int32_t, std::string> progIds;
        for (const int32_t id : command.functions) {
            const std::string call = functionCall(id);
            const std::string progId = activeX()->GetActiveXProgId(call);
            const std::string which = "function " + std::to_string(id);
            if (progId.empty()) throw Refused{"The DTM has no page for " + which};
            // The ProgID comes from the DTM's own table, never from the command line.
            com::ObjectPtr object;
            try {
                if (ui::ControlFactory::isRegistered(progId))
                    object = ui::ControlFactory::create(progId);
                else
                    object = frame_->createByProgId(progId);
            } catch (const com::Error&) {
            }
            // A function the DTM leaves out of its list (switched off by its settings) opens no page.
            if (!offersFunction(open()->GetFunctions(operationPhase(kEngineering)), id))
                throw Refused{"The DTM does not offer " + which};
            progIds[id] = progId;
            run.pages.push_back({id, object, std::string(kProjectSystemTag) + "/page/" + std::to_string(id), call});
        }
        run.dtm = open();
        connect();  // device commands of the pages reach the device
        run.channel = bus_;
        const SampleClockInstalled sampleClock(std::make_shared<DeviceSampleClock>(device_));
        // The project is written once the whole command has gone through.
        frame_->holdSaves(true);
        try {
            const PageOutcome outcome = runPage(run, command.actions, out_);
            frame_->holdSaves(false);
            if (outcome.changed || frame_->saveRequested()) frame_->saveInstance(kProjectSystemTag);
            if (!outcome.failed.empty() || !outcome.notTaken.empty())
                throw Refused{failedLine(outcome.failed, outcome.notTaken), true};
        } catch (const PageUsageError& e) {
            throw BadUsage{e.what()};
        } catch (const PageRefused& e) {
            throw Refused{"The page " + progIds[e.function] + " of function " + std::to_string(e.function) + ": " +
                          e.what()};
        }
        return kExitOk;
    }

  public:
    // A log that lost lines is a failure of the command, though the device did its part.
    void checkBusLog() const {
        if (busLog_ && busLog_->lostLines() > 0)
            throw Refused{"The bus log " + *inv_.busLog +
                          " could not be written: " + std::to_string(busLog_->lostLines()) + " transaction(s) missing"};
    }

    // What the simulated device remembers back to --device, after a command that used the device.
    void writeBackDevice() {
        if (!inv_.device || !device_ || writtenBack_) return;
        writtenBack_ = true;
        device_->remembered().save(*inv_.device);
    }

  private:
    // Released last, after the instance has let go of the project.
    std::optional<com::FileLock> projectLock_;
    std::optional<com::FileLock> deviceLock_;
    const Invocation& inv_;
    const CommandLineFrame::Options& options_;
    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<ui::Scheduler> ownLoop_;
    std::unique_ptr<ui::Scheduler::Install> install_;
    std::shared_ptr<FrameApplication> frame_;
    std::shared_ptr<FrameCommunication> bus_;
    std::shared_ptr<const ExchangeRecord> record_;  // what the command's transfer exchanged
    std::vector<PXKRT02::UserText> said_;           // what the DTM said of the transfer beside its verdict
    std::shared_ptr<BusLog> busLog_;
    std::shared_ptr<SimulatedDevice> device_;
    std::optional<DeviceImage> image_;  // as read, until the device takes it
    DeviceImage::LoadReport imageReport_;
    bool imageRead_ = false;
    std::shared_ptr<PagePrompt> pagePrompt_;
    std::shared_ptr<CollectedErrors> dtmErrors_;
    bool opened_ = false;
    bool writtenBack_ = false;
};

int runNew(Session& session) { return session.createProject(); }
int runInfo(Session& session) {
    return session.print(session.information(session.open())->GetInformation(), "The DTM gave no device information");
}
int runFunctions(Session& session) { return session.functions(); }
int runProgId(Session& session) {
    return session.print(session.activeX()->GetActiveXProgId(functionCall(session.functionId())),
                         "Function " + session.inv_.args[0] + " has no page");
}
int runUpload(Session& session) { return session.uploadAndSave(); }
int runDownload(Session& session) { return session.downloadAndSave(); }
int runGet(Session& session) { return session.get(); }
int runSet(Session& session) { return session.set(); }
int runDoc(Session& session) { return session.documentation(); }
int runChannels(Session& session) { return session.channels(); }
// The page command: its own function, so the page driver can take its place.
int runPage(Session& session) { return session.page(); }

}  // namespace

CommandLineFrame::CommandLineFrame(std::istream& in, std::ostream& out, std::ostream& err)
    : CommandLineFrame(in, out, err, Options()) {}

CommandLineFrame::CommandLineFrame(std::istream& in, std::ostream& out, std::ostream& err, Options options)
    : in_(in), out_(out), err_(err), options_(std::move(options)) {}

std::vector<std::string> CommandLineFrame::commandSynopses() {
    std::vector<std::string> out;
    for (const auto& spec : kCommands) out.emplace_back(spec.synopsis);
    return out;
}

std::string CommandLineFrame::usage() {
    std::ostringstream text;
    text << "usage: " << kProgram
         << " [--project FILE] [--device IMAGE] [--bus-log FILE] [--user LEVEL] [--lang LCID] COMMAND [ARGS]\n"
         << "\ncommands:\n";
    // A synopsis too long for its column stands on a line of its own; so do further lines of a
    // description.
    constexpr size_t kColumn = 22;
    const std::string indent(kColumn + 2, ' ');
    for (const auto& spec : kCommands) {
        text << "  " << std::left << std::setw(kColumn) << spec.synopsis;
        if (std::string_view(spec.synopsis).size() >= kColumn) text << '\n' << indent;
        for (const char* c = spec.what; *c; ++c) text << *c << (*c == '\n' ? indent : "");
        text << '\n';
    }
    text << "\n--project defaults to " << kDefaultProject << " in the current folder, --device to the built-in\n"
         << "image of a QDV730, --user to " << kDefaultUserLevel << ". The simulated device takes its service\n"
         << "code and supervisor password from " << kServiceCodeVariable << " and " << kSupervisorPasswordVariable
         << ".\n"
         << "Exit status: 0 done, 1 refused, 2 bad usage.\n";
    return text.str();
}

int CommandLineFrame::run(const std::vector<std::string>& args) {
    Invocation inv;
    try {
        inv = parse(args);
    } catch (const BadUsage& e) {
        err_ << kProgram << ": " << e.message << " (see " << kProgram << " --help)" << std::endl;
        return kExitUsage;
    }
    if (inv.help) {
        out_ << usage();
        return kExitOk;
    }
    std::string failure;
    std::optional<Session> session;
    try {
        session.emplace(inv, options_, in_, out_, err_);
        const int status = session->run();
        session->close();
        session->writeBackDevice();
        session->checkBusLog();
        out_.flush();
        return status;
    } catch (const BadUsage& e) {
        out_.flush();
        err_ << kProgram << ": " << e.message << std::endl;
        return kExitUsage;
    } catch (const Refused& e) {
        failure = e.shown ? e.message : ui::printable(e.message);
    } catch (const com::Error& e) {
        failure = ui::printable(describe(e));
    } catch (const std::exception& e) {
        failure = ui::printable(e.what());
    }
    // A refused request still happened on the device (a transfer that failed halfway, a device
    // that fell silent): the device goes on from there in the next command.
    if (session) {
        try {
            session->close();
        } catch (...) {
        }
        try {
            session->writeBackDevice();
        } catch (const com::Error& e) {
            failure += "; " + ui::printable(describe(e));
        }
    }
    out_.flush();
    err_ << kProgram << ": " << failure << std::endl;
    return kExitRefused;
}

}  // namespace host
