// One fuzz input for the grid load: the bytes become the grid file, loaded
// into a 4 x 51 grid that already holds texts, emptied entries and cells
// without entry. The load must either raise one of the program's errors and
// leave the grid as it was, or succeed with the cells that a plain reading
// of the same document gives (first child of each name, entries cell<k>
// from the count down to 1). Shared by the fuzzer and the corpus replay test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/exceptions.h"
#include "grid/string_grid.h"
#include "tests/support/xml_config_model.h"
#include "xml/grid_file.h"
#include "xml/xml_document.h"
#include "xml/xml_reader.h"

namespace mf::grid_load_fuzz {

inline constexpr int kCols = 4;
inline constexpr int kRows = 51;

// Each cell's text.
using Snapshot = std::map<std::pair<int, int>, std::string>;

inline Snapshot Take(const TStringGrid& grid) {
  Snapshot cells;
  for (int c = 0; c < grid.ColCount(); ++c) {
    for (int r = 0; r < grid.RowCount(); ++r) {
      cells[{c, r}] = grid.Cells(c, r);
    }
  }
  return cells;
}

inline void Prefill(TStringGrid& grid) {
  grid.SetColCount(kCols);
  grid.SetRowCount(kRows);
  for (int c = 0; c < kCols; ++c) {
    for (int r = 0; r < kRows; ++r) {
      const int kind = (c * 7 + r) % 4;
      if (kind == 0) grid.SetCells(c, r, "old " + std::to_string(c) + "," + std::to_string(r));
      if (kind == 1) {
        grid.SetCells(c, r, "x");
        grid.SetCells(c, r, "");
      }
    }
  }
}

// A plain reading of the grid file, from the document the reader gives.
class PlainLoad {
 public:
  PlainLoad(const std::string& file_name, Snapshot before) : cells_(std::move(before)) {
    XmlDocument document;
    try {
      ReadXMLFile(document, file_name,
                  xrfAllowLowerThanInAttributeValue | xrfAllowSpecialCharsInAttributeValue);
    } catch (const Exception& e) {
      error_ = e.Message();
      return;
    }
    const XmlNode root = document.DocumentElement();
    if (!root || root.Name() != "CONFIG") {
      error_ = "EDOMHierarchyRequest in Document.InsertBefore";
      return;
    }
    const XmlNode grid = Child(root, "grid");
    if (Integer(Attribute(grid, "version"), -1) == -1) {
      error_ = "Not a valid grid file";
      return;
    }
    const std::optional<std::string> content = Attribute(Child(grid, "saveoptions"), "content");
    if (!content || !store_model::ReadBoolean(*content).value_or(false)) return;
    const XmlNode cells = Child(Child(grid, "content"), "cells");
    const std::int32_t count = Integer(Attribute(cells, "cellcount"), 0);
    if (count <= 0) return;
    std::map<std::int64_t, XmlNode, std::greater<>> entries;  // the first of each name
    for (XmlNode child = cells.FirstChild(); child; child = child.NextSibling()) {
      const std::optional<std::int64_t> k = EntryNumber(child, count);
      if (k && !entries.count(*k)) entries[*k] = child;
    }
    for (const auto& [k, entry] : entries) {
      const std::int32_t col = Integer(Attribute(entry, "column"), -1);
      const std::int32_t row = Integer(Attribute(entry, "row"), -1);
      if (col < 0 || col >= kCols || row < 0 || row >= kRows) continue;
      std::string text = Attribute(entry, "text").value_or("");
      if (std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
      cells_[{col, row}] = text;
    }
  }

  // The error message the load raises, "" for none.
  const std::string& Error() const { return error_; }
  // The cells after the load.
  const Snapshot& Cells() const { return cells_; }
  // An integer text outside the 32-bit range was read: either reading of
  // it is allowed, so only the kind of outcome can be compared.
  bool Ambiguous() const { return ambiguous_; }

 private:
  static XmlNode Child(XmlNode parent, std::string_view name) {
    if (!parent) return XmlNode();
    for (XmlNode child = parent.FirstChild(); child; child = child.NextSibling()) {
      if (child.Type() == XmlNodeType::Element && child.Name() == name) return child;
    }
    return XmlNode();
  }
  static std::optional<std::string> Attribute(XmlNode element, std::string_view name) {
    const XmlAttribute attribute = element ? element.FindAttribute(name) : XmlAttribute();
    if (!attribute) return std::nullopt;
    return std::string(attribute.Value());
  }
  // k for an element named "cell" and the digits of k, 1 <= k <= count.
  static std::optional<std::int64_t> EntryNumber(XmlNode element, std::int32_t count) {
    if (element.Type() != XmlNodeType::Element) return std::nullopt;
    const std::string_view name = element.Name();
    if (name.size() < 5 || name.size() > 14 || name.substr(0, 4) != "cell") return std::nullopt;
    if (name[4] == '0') return std::nullopt;
    std::int64_t k = 0;
    for (char c : name.substr(4)) {
      if (c < '0' || c > '9') return std::nullopt;
      k = k * 10 + (c - '0');
    }
    if (k > count) return std::nullopt;
    return k;
  }
  std::int32_t Integer(const std::optional<std::string>& text, std::int32_t default_value) {
    const store_model::IntegerReading reading = store_model::ReadInteger(text, default_value);
    if (reading.alternative) ambiguous_ = true;
    return reading.value;
  }

  std::string error_;
  Snapshot cells_;
  bool ambiguous_ = false;
};

// True when a repaint asked of the grid reaches its observer: no update is open.
inline bool GridRepaints(TStringGrid& grid) {
  struct Repaints : GridObserver {
    void CellChanged(int, int) override {}
    void GridChanged() override { ++count; }
    int count = 0;
  } repaints;
  grid.SetObserver(&repaints);
  grid.InvalidateGrid();
  grid.SetObserver(nullptr);
  return repaints.count == 1;
}

// Writes the bytes to file_name and loads them; "" when the load behaves,
// else how it did not.
inline std::string CheckGridLoadFuzzInput(const std::uint8_t* data, std::size_t size,
                                          const std::string& file_name) {
  // The scratch folder is made again should anything have removed it; an
  // input that cannot be written is not a finding about the load.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(file_name).parent_path(), ignored);
  std::ofstream file(file_name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  file.close();
  if (!file) return "";
  TStringGrid grid;
  Prefill(grid);
  const Snapshot before = Take(grid);
  const PlainLoad expected(file_name, before);
  bool raised = false;
  std::string message;
  try {
    LoadFromFile(grid, file_name);
  } catch (const Exception& e) {
    raised = true;
    message = e.Message();
  } catch (const std::exception& e) {
    return std::string("raised an error that is not one of the program's: ") + e.what();
  }
  if (grid.ColCount() != kCols || grid.RowCount() != kRows) return "changed the grid's size";
  if (!GridRepaints(grid)) return "left the grid inside an update";
  const Snapshot after = Take(grid);
  if (raised && after != before)
    return "raised " + store_model::Quote(message) + " after changing cells";
  if (expected.Ambiguous()) return "";
  if (raised != !expected.Error().empty() || message != expected.Error()) {
    return "raised " + store_model::Quote(message) + ", a plain reading " +
           store_model::Quote(expected.Error());
  }
  for (const auto& [cell, text] : after) {
    const std::string& want = expected.Cells().at(cell);
    if (text != want) {
      return "cell (" + std::to_string(cell.first) + ", " + std::to_string(cell.second) +
             ") holds " + store_model::Quote(text) + ", a plain reading gives " +
             store_model::Quote(want);
    }
  }
  return "";
}

}  // namespace mf::grid_load_fuzz
