/*
 * Writes diagnostic lines to two files beside the library and keeps secret values out of them.
 * WriteTrace and WriteChannelTrace both go through writeLine, which checks a per-thread switch
 * read from DTM.ini, builds the line with TraceLine and passes it through MaskSecretValues before
 * it is appended. The secrets are the values of the kSecretElements elements plus the default
 * supervisor password setting. They are masked as whole words and, from four characters on, also
 * in hex form. TraceableParameterDocument strips the values of secret or unknown variables from an
 * XML document before it is traced.
 */
#include "core/Trace.h"

#include <vector>

#include "core/Conversions.h"
#include "core/DtmSettings.h"
#include "platform/com/Error.h"
#include "platform/com/ProcessCaches.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/LibraryFolder.h"
#include "platform/os/Locale.h"
#include "platform/os/Settings.h"
#include "platform/runtime/IDTMContext.h"
#include "platform/runtime/IParameters.h"
#include "platform/runtime/IPrivateDataElement.h"
#include "platform/runtime/RuntimeXml.h"
#include "platform/xml/Namespaces.h"
#include "platform/xml/Node.h"

namespace QDV730DTM {

namespace {

// Module data of the thread: the switches keep the first non-empty value they read.
thread_local std::string traceSwitch;
thread_local std::string channelTraceSwitch;
thread_local std::string dtmDeviceName;

// A tag shorter than this, as com::len counts it, is padded with blanks so that the columns of the
// trace line up: "PT101" becomes "PT101   : ".
constexpr size_t kMinTagWidth = 8;

// Reads the tag only after the model has been created. A missing context or model gives "TAG
// N.A.", which stays distinct from an empty tag.
std::string tagPart(const PXKRT02::IDTMContextPtr& context) {
    if (!context) return "TAG N.A.: ";
    try {
        const auto parameters = context->Parameters();
        if (!parameters || !parameters->IsModelCreated()) return "TAG N.A.: ";
        const std::string tag = parameters->Item("~/Tag")->TransientValue().toString();
        if (tag.empty()) return "EMPTYTAG: ";
        const int32_t length = com::len(tag);
        return tag + std::string(length < static_cast<int32_t>(kMinTagWidth) ? kMinTagWidth - length : 0, ' ') + ": ";
    } catch (const com::Error&) {
        return "TAG N.A.: ";
    }
}

std::string systemTagPart(const PXKRT02::IDTMContextPtr& context) {
    if (!context) return "SYST. N.A.: ";
    try {
        const std::string systemTag = context->SystemTag();
        return systemTag.empty() ? "EMPTY SYSTAG: " : systemTag + ": ";
    } catch (const com::Error&) {
        return "EMPTY SYSTAG: ";
    }
}

// Bytes of 0x80 and above count as word bytes, so a value that touches a non-ASCII letter is not
// treated as a word of its own.
bool isWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

// Masks every occurrence of value; bounded: only where it is not part of a longer word.
void maskOccurrences(std::string& text, const std::string& value, bool bounded) {
    if (value.empty()) return;
    // Asterisks replace the value with the same length, so the positions after it stay valid and
    // the search can continue at pos + 1.
    for (size_t pos = text.find(value); pos != std::string::npos; pos = text.find(value, pos + 1)) {
        const size_t end = pos + value.size();
        // Example: for the secret "1234", "x=1234;" is masked while "a12345" is not.
        if (bounded && ((pos > 0 && isWordByte(text[pos - 1])) || (end < text.size() && isWordByte(text[end]))))
            continue;
        text.replace(pos, value.size(), value.size(), '*');
    }
}

void addSecret(std::vector<std::string>& secrets, const com::Variant& value) {
    try {
        // Empty, null and array values are skipped. After trimming, a blank-only value adds
        // nothing, so an empty pattern never reaches maskOccurrences.
        if (value.isEmpty() || value.isNull() || value.isArray()) return;
        std::string text = com::trim(value.toString());
        if (!text.empty()) secrets.push_back(std::move(text));
    } catch (const com::Error&) {
    }
}

bool switchedOn(std::string& kept, const DtmSetting& setting) {
    // Only an empty kept value is read again. While the setting is missing, each call reads the
    // file anew; once any non-empty value is read, it is kept for the thread until
    // ResetTraceSwitches, even when it is not the on-value.
    if (kept.empty()) kept = ReadDtmSetting(setting);
    return kept == setting.onValue;
}

template <class Append>
void writeLine(std::string& kept, const DtmSetting& setting, Append append, std::string_view source,
               std::string_view message, const PXKRT02::IDTMContextPtr& context) noexcept {
    try {
        if (!switchedOn(kept, setting)) return;
        // The whole line, including tag and system tag, is masked before it is appended.
        append(MaskSecretValues(TraceLine(source, message, context), context));
    } catch (const com::Error&) {
        // Tracing never fails its caller.
    }
}

}  // namespace

const std::string& DtmDeviceName() { return dtmDeviceName; }
void SetDtmDeviceName(std::string name) { dtmDeviceName = std::move(name); }

void ResetTraceSwitches() {
    traceSwitch.clear();
    channelTraceSwitch.clear();
}

namespace {
// Registers ResetTraceSwitches with the process caches during static initialisation; the bool
// exists only to force that call.
[[maybe_unused]] const bool traceSwitchesNamed = com::RegisterProcessCache(
    "trace switches", "never: a thread keeps the first value it read (emptied for the calling thread)",
    ResetTraceSwitches);
}  // namespace

std::string TraceLine(std::string_view source, std::string_view message, const PXKRT02::IDTMContextPtr& context) {
    std::string line = os::formatLocalTime(os::clock().localNow(), "yyyy-mm-dd hh:nn:ss");
    line += ' ';
    line += dtmDeviceName;
    line += ": ";
    line += tagPart(context);
    line += systemTagPart(context);
    line += source;
    line += ": ";
    line += message;
    return line;
}

void WriteTrace(std::string_view source, std::string_view message, const PXKRT02::IDTMContextPtr& context) {
    writeLine(traceSwitch, settings::Trace, AppendTraceFile, source, message, context);
}

bool TraceOn() noexcept {
    try {
        return switchedOn(traceSwitch, settings::Trace);
    } catch (const com::Error&) {
        return false;
    }
}

bool ChannelTraceOn() noexcept {
    try {
        return switchedOn(channelTraceSwitch, settings::ChannelTrace);
    } catch (const com::Error&) {
        return false;
    }
}

void WriteChannelTrace(std::string_view source, std::string_view message, const PXKRT02::IDTMContextPtr& context) {
    writeLine(channelTraceSwitch, settings::ChannelTrace, AppendChannelTraceFile, source, message, context);
}

bool AppendTraceFile(std::string_view line) noexcept {
    try {
        return os::appendLine(os::libraryPath("\\TraceInfoFile.txt"), line);
    } catch (const com::Error&) {
        return false;
    }
}

bool AppendChannelTraceFile(std::string_view line) noexcept {
    try {
        return os::appendLine(os::libraryPath("\\ChannelTraceFile.txt"), line);
    } catch (const com::Error&) {
        return false;
    }
}

void ApplyTraceFileSizeLimit() noexcept {
    int64_t limit = 0;
    try {
        // A value that does not convert counts as 0, and a limit of 0 deletes every file that is
        // not empty.
        limit = com::Variant(ReadDtmSetting(settings::TraceFileSizeInMB)).toLong();
    } catch (const com::Error&) {
        limit = 0;
    }
    // The cap keeps the product at no more than 1,000,000,000 bytes.
    if (limit > kMaxTraceFileSizeInMB) limit = kMaxTraceFileSizeInMB;
    limit *= 1000000;
    for (const char* file : {"\\TraceInfoFile.txt", "\\ChannelTraceFile.txt"}) {
        try {
            const std::string path = os::libraryPath(file);
            const int64_t size = os::fileSize(path);
            // Only a size of 0 or more is compared, so a negative result deletes nothing.
            if (size >= 0 && size > limit) os::deleteFile(path);
        } catch (const com::Error&) {
        }
    }
}

std::string ReadIniValue(const com::Variant& file, const std::string& section, const std::string& key) {
    try {
        // An empty default, and "" on com::Error, make a missing entry and a failed read look the
        // same.
        return os::getPrivateProfileString(section, key, "", file.toString());
    } catch (const com::Error&) {
        return "";
    }
}

// Example: " MANU/Service_Password " trims and lowercases to "manu/service_password", which ends
// "phys/manu/service_password" right after a "/", so it is secret. "password" alone is not,
// because "_" stands before it.
bool IsSecretName(std::string_view name) {
    const std::string key = com::lcase(com::trim(std::string(name)));
    if (key.empty()) return false;
    for (std::string_view secret : kSecretElements) {
        const std::string path = com::lcase(std::string(secret));
        if (path == key ||
            (path.size() > key.size() && path.ends_with(key) && path[path.size() - key.size() - 1] == '/'))
            return true;
    }
    return false;
}

std::string TraceableParameterDocument(const std::string& document, const PXKRT02::IDTMContextPtr& context) {
    xml::Document doc;
    // An unreadable document is left out whole when its lowercased text contains the last path
    // segment of any secret element, such as "service_password"; otherwise it is returned
    // unchanged.
    if (!xml::loadText(doc, document)) {
        const std::string text = com::lcase(document);
        for (std::string_view secret : kSecretElements)
            if (text.find(com::lcase(std::string(secret.substr(secret.rfind('/') + 1)))) != std::string::npos)
                return "(left out: the document names a secret parameter)";
        return document;
    }
    std::shared_ptr<PXKRT02::IParameters> parameters;
    try {
        if (context) parameters = context->Parameters();
    } catch (const com::Error&) {
    }
    // A name is kept when it is an element's full path or ends the path of any element after a
    // "/". That takes more than the document reader, which refuses a name several elements end in;
    // their values stay in the trace, never a secret's: a secret's name is masked whatever it matches.
    auto known = [&](const std::string& name) {
        if (!parameters || name.empty()) return false;
        try {
            // An exact Find comes first, then any element whose name ends in "/" followed by the
            // name. A com::Error counts as unknown, so the value is removed.
            if (parameters->Find(name)) return true;
            const std::string tail = "/" + name;
            for (const auto& e : parameters->Elements())
                if (e->Name().ends_with(tail)) return true;
        } catch (const com::Error&) {
        }
        return false;
    };
    bool masked = false;
    // Every element named DtmVariable, in any namespace: the reader takes fewer (those of the data
    // types' namespace), and a trace rather leaves out too much than a secret.
    std::vector<xml::Node> variables;
    xml::forEachBelow(doc, [&](const xml::Node& n) {
        if (xml::localName(n) == "DtmVariable") variables.push_back(n);
    });
    // From the last: one inside another is done before the outer one may remove it.
    for (auto it = variables.rbegin(); it != variables.rend(); ++it) {
        xml::Node variable = *it;
        // A name the reader would not take (another namespace) is no name: the value is left out.
        const std::string name(
            xml::attribute(variable, xml::schemaOrNone(xml::schema::kDataTypes), "name").value_or(std::string_view()));
        if (IsSecretName(name) || !known(name)) {
            while (xml::Node value = variable.first_child()) variable.remove_child(value);
            masked = true;
        }
    }
    // When nothing was masked, the caller's text is returned unchanged rather than re-serialised.
    return masked ? PXKRT02::rtxml::toText(doc) : document;
}

std::string MaskSecretValues(std::string_view text, const PXKRT02::IDTMContextPtr& context) {
    std::vector<std::string> secrets;
    // The default supervisor password is collected even when there is no context.
    addSecret(secrets, ReadDtmSetting(settings::DefaultSupervisorPassword));
    if (context) {
        try {
            if (const auto parameters = context->Parameters()) {
                for (std::string_view name : kSecretElements) {
                    const auto element = parameters->Find(std::string(name));
                    if (!element) continue;
                    // The transient, persistent and device values are each masked, because any of
                    // them may appear in a line.
                    addSecret(secrets, element->TransientValue());
                    addSecret(secrets, element->PersistentValue());
                    addSecret(secrets, element->DeviceValue());
                }
            }
        } catch (const com::Error&) {
        }
    }
    std::string out(text);
    for (const auto& secret : secrets) {
        // Bounded, so a secret that is only part of a longer word stays.
        maskOccurrences(out, secret, true);
        // Device data is traced as hex text too; short values would hide ordinary bytes.
        if (secret.size() >= 4) {
            // The secret's bytes are converted with ByteArrayToHexStr, so they are masked in
            // whatever form device data is traced as hex.
            const std::string hex = ByteArrayToHexStr(com::Variant(std::vector<uint8_t>(secret.begin(), secret.end())));
            maskOccurrences(out, hex, false);
        }
    }
    return out;
}

}  // namespace QDV730DTM
