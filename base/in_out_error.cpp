#include "base/in_out_error.h"

#include <cstdio>

#include "base/exceptions.h"

namespace mf {

std::string InOutErrorMessage(int code) {
  switch (code) {
    case 2:
      return "File not found";
    case 3:
      return "Invalid filename";
    case 4:
      return "Too many open files";
    case 5:
      return "Access denied";
    case 6:
      return "Invalid file handle";
    case 15:
      return "Invalid drive specified";
    case 100:
      return "Read past end of file";
    case 101:
      return "Disk Full";
    case 102:
      return "File not assigned";
    case 103:
      return "File not open";
    case 104:
      return "File not open for input";
    case 105:
      return "File not open for output";
    case 106:
      return "Invalid input";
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
