/*
 * Maps an I/O code to a fixed English message and throws the two together, so that a handler can
 * show the text and still test the code.
 */
#include "base/in_out_error.h"

#include <cstdio>

#include "base/exceptions.h"
#include "base/platform/io_codes.h"

namespace mf {

std::string InOutErrorMessage(int code) {
  switch (code) {
    case kIoFileNotFound:
      return "File not found";
    case kIoInvalidFileName:
      return "Invalid filename";
    case kIoTooManyOpenFiles:
      return "Too many open files";
    case kIoAccessDenied:
      return "Access denied";
    case kIoInvalidHandle:
      return "Invalid file handle";
    case kIoInvalidDrive:
      return "Invalid drive specified";
    case kIoReadPastEnd:
      return "Read past end of file";
    case kIoDiskFull:
      return "Disk Full";
    case kIoFileNotAssigned:
      return "File not assigned";
    case kIoFileNotOpen:
      return "File not open";
    case kIoFileNotOpenForInput:
      return "File not open for input";
    case kIoFileNotOpenForOutput:
      return "File not open for output";
    case kIoInvalidInput:
      return "Invalid input";
    // Codes without a case end here, kIoWriteProtected among them: 150 gives "Unknown Run-Time
    // error : 150". Shorter numbers are padded to three digits, longer ones are kept whole, and
    // the longest int still fits the buffer.
    default: {
      char text[48];
      std::snprintf(text, sizeof text, "Unknown Run-Time error : %3.3d", code);
      return text;
    }
  }
}

void RaiseInOutError(int code) {
  throw EInOutError(InOutErrorMessage(code), code);
}

}  // namespace mf
