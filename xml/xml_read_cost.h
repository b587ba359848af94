// The reader's cost model. Every unit of reading work is charged against one
// work budget, and the bytes the tree stores against one memory budget; both
// grow linearly with the bytes read, above a floor that small documents never
// reach. Past either the read fails where it is crossed.
#pragma once

#include <cstdint>

namespace mf {

struct XmlReadCost {
  // Units of work a read may do per byte read, above the floor; scanning a
  // byte of the file costs one of them, the charges below the rest.
  static constexpr std::int64_t kWorkPerByte = 32;
  static constexpr std::int64_t kWorkFloor = std::int64_t{8} << 20;
  // A byte of an entity's replacement text scanned: expansion is charged
  // above plain reading.
  static constexpr std::int64_t kEntityByteWork = 4;
  // Entering an entity: a frame and a copy of its text, even when empty.
  static constexpr std::int64_t kEntityEntryWork = 64;
  // A declared attribute default looked at for a start tag.
  static constexpr std::int64_t kDeclarationWork = 2;
  // A node or attribute record made.
  static constexpr std::int64_t kRecordWork = 16;

  // Bytes the tree stores: its records and the texts it owns. A grid file
  // needs about 4 per byte, a file of empty elements 18 (a 72-byte node per
  // "<a/>"), the most that every size admits; the floor admits denser small
  // files. At 1 MB the tree stays near 21 MB, under 30 MB resident, which
  // keeps the window (33 MB of its own) under 64 MB whatever the file.
  static constexpr std::int64_t kTreeBytesPerByte = 18;
  static constexpr std::int64_t kTreeFloor = std::int64_t{3} << 20;

  static constexpr std::int64_t WorkLimit(std::int64_t bytes_read) {
    return kWorkPerByte * bytes_read + kWorkFloor;
  }
  static constexpr std::int64_t TreeLimit(std::int64_t bytes_read) {
    return kTreeBytesPerByte * bytes_read + kTreeFloor;
  }

  std::int64_t bytes_read = 0;  // of the file or stream
  std::int64_t work = 0;        // units charged, the file's bytes among them
  std::int64_t tree_bytes = 0;  // stored in the tree by this read
};

}  // namespace mf
