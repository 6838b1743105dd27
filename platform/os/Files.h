#pragma once
// Small file operations. None of them throws unless its name says so.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace os {

// Appends text as it stands, creating the file when missing. False on any failure, and at once
// for a path that is no regular file (a pipe or a device is never waited for).
bool appendText(const std::string& path, std::string_view text) noexcept;
// Appends line and CR LF, as appendText.
bool appendLine(const std::string& path, std::string_view line) noexcept;
// The same, raising com::Error 75 ("Path/File access error") on failure.
void appendLineOrThrow(const std::string& path, std::string_view line);

// Deletes a file. False when it could not be deleted (a missing file is also false).
bool deleteFile(const std::string& path) noexcept;

// Size in bytes; -1 when the file is missing or not a regular file.
int64_t fileSize(const std::string& path) noexcept;

// True for an existing regular file.
bool fileExists(const std::string& path) noexcept;

// Whole contents of a file; nullopt when it cannot be read or is no regular file (a pipe or a
// device is never waited for).
std::optional<std::string> readFile(const std::string& path);
// The same into out, whose storage is reused (a caller that reads one large file again and
// again keeps its buffer); false, with out unspecified, when the file cannot be read.
bool readFileInto(const std::string& path, std::string& out);

// Replaces the file's contents; false on failure.
bool writeFile(const std::string& path, std::string_view contents) noexcept;

}  // namespace os
