/*
 * Turns error numbers, errno values and caught C++ exceptions into VbError objects that carry a
 * number and a text. One table supplies the default texts, and a VbError built without a
 * description takes its text from there. The errno and exception mappings mostly pass just a
 * number and rely on that default.
 */
#include "platform/VbError.h"

#include <cerrno>
#include <new>
#include <stdexcept>

namespace vb {
namespace {

struct ErrText {
  std::int32_t number;
  const char* text;
};

// The lookup scans from the top and stops at the first match, so order is free but a number must
// appear once. A number added to ErrNumber needs a row here, or it gets the generic text.
constexpr ErrText kTexts[] = {
    {3, "Return without GoSub"},
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {10, "This array is fixed or temporarily locked"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {14, "Out of string space"},
    {28, "Out of stack space"},
    {35, "Sub or Function not defined"},
    {48, "Error in loading DLL"},
    {51, "Internal error"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {59, "Bad record length"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {63, "Bad record number"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {74, "Can't rename with different drive"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {91, "Object variable or With block variable not set"},
    {92, "For loop not initialized"},
    {93, "Invalid pattern string"},
    {94, "Invalid use of Null"},
};

// Several errno values share one number, so the original cause cannot be recovered from the
// result: EACCES, EPERM and EROFS all become 70.
std::int32_t numberForErrno(int err) {
  switch (err) {
    case ENOENT:
      return kErrFileNotFound;
    case ENOTDIR:
      return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrPermissionDenied;
    case EEXIST:
      return kErrFileExists;
    case ENOSPC:
    case EDQUOT:
      return kErrDiskFull;
    case EMFILE:
    case ENFILE:
      return kErrTooManyFiles;
    case EXDEV:
      return kErrRenameAcrossDisks;
    case EIO:
      return kErrDeviceIO;
    case ENXIO:
    case ENODEV:
      return kErrDeviceUnavailable;
    case ENAMETOOLONG:
    case EINVAL:
      return kErrBadFileNameOrNumber;
    case ENOMEM:
      return kErrOutOfMemory;
    case EBADF:
      return kErrBadFileMode;
    // Anything not listed, such as EISDIR, becomes 75 "Path/File access error".
    default:
      return kErrPathFileAccess;
  }
}

}  // namespace

std::string sErrorText(std::int32_t number) {
  for (const auto& entry : kTexts) {
    if (entry.number == number) return entry.text;
  }
  return "Application-defined or object-defined error";
}

// An empty description counts as not given: VbError(53) reads "File not found".
VbError::VbError(std::int32_t number, std::string description)
    : number_(number),
      description_(description.empty() ? sErrorText(number) : std::move(description)) {}

void raise(std::int32_t number, std::string description) {
  throw VbError(number, std::move(description));
}

VbError fromErrno(int err) {
  return VbError(numberForErrno(err));
}

VbError fromCurrentException() noexcept {
  try {
    // Rethrows the exception in flight so that the handlers below can sort it by type; with none
    // in flight, a bare throw ends the program through std::terminate.
    throw;
  } catch (const VbError& e) {
    // VbError and the specific library types derive from std::exception, so their handlers must
    // stay ahead of the general one, which would otherwise turn them all into 51.
    return e;
  } catch (const std::bad_alloc&) {
    return VbError(kErrOutOfMemory);
  } catch (const std::out_of_range&) {
    return VbError(kErrSubscript);
  } catch (const std::length_error&) {
    return VbError(kErrOverflow);
  } catch (const std::exception& e) {
    // The what() text is kept behind a prefix, since number 51 alone would not tell what failed.
    return VbError(kErrInternal, std::string("Internal error: ") + e.what());
  } catch (...) {
    return VbError(kErrInternal);
  }
}

}  // namespace vb
