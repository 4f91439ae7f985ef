#pragma once
// Errors travel inside a procedure as VB-style errors: a number and a text, as they
// appear in every log. Each procedure catches them at its own boundary; nothing
// crosses procedures (see rigerr/ProcScope.h).

#include <cstdint>
#include <exception>
#include <string>

namespace vb {

// Error numbers the program raises or maps operating-system errors onto.
enum ErrNumber : std::int32_t {
  kErrInvalidCall = 5,           // "Invalid procedure call or argument"
  kErrOverflow = 6,              // "Overflow"
  kErrOutOfMemory = 7,           // "Out of memory"
  kErrSubscript = 9,             // "Subscript out of range"
  kErrTypeMismatch = 13,         // "Type mismatch"
  kErrInternal = 51,             // "Internal error"
  kErrBadFileNameOrNumber = 52,  // "Bad file name or number"
  kErrFileNotFound = 53,         // "File not found"
  kErrBadFileMode = 54,          // "Bad file mode"
  kErrFileAlreadyOpen = 55,      // "File already open"
  kErrDeviceIO = 57,             // "Device I/O error"
  kErrFileExists = 58,           // "File already exists"
  kErrDiskFull = 61,             // "Disk full"
  kErrInputPastEnd = 62,         // "Input past end of file"
  kErrTooManyFiles = 67,         // "Too many files"
  kErrDeviceUnavailable = 68,    // "Device unavailable"
  kErrPermissionDenied = 70,     // "Permission denied"
  kErrRenameAcrossDisks = 74,    // "Can't rename with different drive"
  kErrPathFileAccess = 75,       // "Path/File access error"
  kErrPathNotFound = 76,         // "Path not found"
};

// The runtime's own text for an error number ("Application-defined or object-defined
// error" for numbers it does not know).
[[nodiscard]] std::string sErrorText(std::int32_t number);

class VbError : public std::exception {
 public:
  explicit VbError(std::int32_t number, std::string description = {});
  [[nodiscard]] std::int32_t number() const noexcept { return number_; }
  [[nodiscard]] const std::string& description() const noexcept { return description_; }
  [[nodiscard]] const char* what() const noexcept override { return description_.c_str(); }

 private:
  std::int32_t number_;
  std::string description_;
};

// Raises the error; an empty description takes the runtime's text for the number.
[[noreturn]] void raise(std::int32_t number, std::string description = {});

// The VB error an errno value maps onto (ENOENT -> 53 "File not found", ...).
[[nodiscard]] VbError fromErrno(int err);

// The VB error the exception being handled maps onto; call only inside a catch block.
[[nodiscard]] VbError fromCurrentException() noexcept;

}  // namespace vb
