#pragma once
// A raised error: number, source and description, as a script host reports it.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace com {

// Error numbers the system relies on.
namespace err {
inline constexpr int32_t InvalidProcedureCall = 5;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t OutOfMemory = 7;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t DivisionByZero = 11;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t DllLoadError = 48;  // Error in loading DLL
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t PathFileAccess = 75;
inline constexpr int32_t BadFileFormat = 321;  // Invalid file format
inline constexpr int32_t PathNotFound = 76;
inline constexpr int32_t ObjectRequired = 424;
inline constexpr int32_t ClassNotRegistered = 429;  // ActiveX component can't create object
inline constexpr int32_t NotSupported = 438;        // Object doesn't support this property or method
inline constexpr int32_t ObjectVariableNotSet = 91;
inline constexpr int32_t InvalidUseOfNull = 94;
inline constexpr int32_t KeyAlreadyAssociated = 457;
inline constexpr int32_t UserDefined = 513;  // vbObjectError + 513 and upward are the system's own
inline constexpr int32_t ObjectError = static_cast<int32_t>(0x80040000);  // vbObjectError
}  // namespace err

// The standard text of a built-in error number ("" when there is none).
std::string standardDescription(int32_t number);

class Error : public std::runtime_error {
  public:
    explicit Error(int32_t number, std::string source = {}, std::string description = {});

    int32_t number() const noexcept { return number_; }
    const std::string& source() const noexcept { return source_; }
    const std::string& description() const noexcept { return description_; }

  private:
    int32_t number_;
    std::string source_;
    std::string description_;
};

}  // namespace com
