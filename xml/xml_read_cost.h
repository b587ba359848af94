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
  // needs about 4 per byte, a run of open tags 24 (a 72-byte node per
  // "<a>"), which 21 and the floor admit at any length. Up to 1 MiB read the
  // tree stays within 24.25 MiB, about 30 MB resident, which keeps the window
  // (33 MB of its own) under 64 MB whatever the file; past it, where the
  // window is past 64 MB anyway, each byte read may add 32.
  static constexpr std::int64_t kTreeBytesPerByte = 21;
  static constexpr std::int64_t kTreeFloor = std::int64_t{13} << 18;  // 3.25 MiB
  static constexpr std::int64_t kTreeSmallRead = std::int64_t{1} << 20;
  static constexpr std::int64_t kTreeBytesPerLaterByte = 32;

  static constexpr std::int64_t WorkLimit(std::int64_t bytes_read) {
    return kWorkPerByte * bytes_read + kWorkFloor;
  }
  static constexpr std::int64_t TreeLimit(std::int64_t bytes_read) {
    const std::int64_t later = bytes_read > kTreeSmallRead ? bytes_read - kTreeSmallRead : 0;
    return kTreeBytesPerByte * bytes_read + kTreeFloor +
           (kTreeBytesPerLaterByte - kTreeBytesPerByte) * later;
  }

  std::int64_t bytes_read = 0;  // of the file or stream
  std::int64_t work = 0;        // units charged, the file's bytes among them
  std::int64_t tree_bytes = 0;  // stored in the tree by this read
};

}  // namespace mf
