#pragma once
// The diagnostic trace beside the library ("TraceInfoFile.txt", "ChannelTraceFile.txt") and
// the settings-file reader. Tracing is off unless the settings switch it on, and it never
// fails its caller: a line that cannot be written is dropped.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Variant.h"
#include "platform/runtime/RuntimeFwd.h"

namespace QDV730DTM {

// The DTM's name from the device information file, written into every trace line. One copy
// per thread, shared by all DTM objects on it; "" until the first DTM object has read it.
const std::string& DtmDeviceName();
void SetDtmDeviceName(std::string name);

// One line to the trace file when [TimeCritical] Trace is "ExternalFile". context may be null.
void WriteTrace(std::string_view source, std::string_view message, const PXKRT02::IDTMContextPtr& context);
// The same to the channel trace file, switched by [ChannelAssignment] Trace.
void WriteChannelTrace(std::string_view source, std::string_view message, const PXKRT02::IDTMContextPtr& context);
// Whether the trace or the channel trace is switched on: a caller whose message is costly to build
// asks first.
bool TraceOn() noexcept;
bool ChannelTraceOn() noexcept;

// The line as written: time stamp, DTM name, tag part, system-tag part, source, message.
std::string TraceLine(std::string_view source, std::string_view message, const PXKRT02::IDTMContextPtr& context);

// Appends one line (and CR LF) to the trace or channel trace file; False when it failed.
bool AppendTraceFile(std::string_view line) noexcept;
bool AppendChannelTraceFile(std::string_view line) noexcept;

// Deletes the trace file and the channel trace file when one is larger than [TimeCritical]
// TraceFileSizeInMB (at most 1000, missing or not a number: 0) decimal megabytes. Run once per
// model creation.
void ApplyTraceFileSizeLimit() noexcept;

// The value of key in section of an INI file, whole; "" when the file, section or key is missing.
std::string ReadIniValue(const com::Variant& file, const std::string& section, const std::string& key);

// Replaces every value of a secret element of the context's data set (and the shipped default
// supervisor password) that stands as a word of its own in text by asterisks. Every text that
// leaves the DTM for a file passes here.
std::string MaskSecretValues(std::string_view text, const PXKRT02::IDTMContextPtr& context);

// The names of the elements whose values never reach a file.
inline constexpr std::string_view kSecretElements[] = {"PHYS/MANU/SERVICE_PASSWORD", "PHYS/MANU/_supervisor_password"};

// Whether a variable of that name reaches a secret element: by its path or by a tail of it, in
// any letter case and with blanks around it, as documents from outside may name elements.
bool IsSecretName(std::string_view name);

// A parameter document from outside as a trace may show it: a variable that names a secret
// element or no element of the context's data set is written without its value. A document
// that cannot be read is left out whole when it may name a secret.
std::string TraceableParameterDocument(const std::string& document, const PXKRT02::IDTMContextPtr& context);

// Forgets the switches as unloading the library does (they are read again at the next line).
void ResetTraceSwitches();

}  // namespace QDV730DTM
