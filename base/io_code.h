// The I/O codes of file operations, which EInOutError carries. A system error
// without a code of its own keeps its own number as its code.
#pragma once

namespace mf {

enum IoCode : int {
  kIoOk = 0,
  kIoFileNotFound = 2,
  kIoInvalidFileName = 3,  // also a missing folder in the path
  kIoTooManyOpenFiles = 4,
  kIoAccessDenied = 5,
  kIoInvalidHandle = 6,
  kIoInvalidDrive = 15,
  kIoReadPastEnd = 100,
  kIoDiskFull = 101,
  kIoFileNotAssigned = 102,
  kIoFileNotOpen = 103,
  kIoFileNotOpenForInput = 104,
  kIoFileNotOpenForOutput = 105,
  kIoInvalidInput = 106,
  kIoWriteProtected = 150,  // the first of the system's critical errors, 150 to 162
};

}  // namespace mf
