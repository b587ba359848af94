// The grid file: the grid's cell texts as a document of the XML store.
#pragma once

#include <cstdint>
#include <string>

namespace mf {

class TStringGrid;
class TXMLConfig;

// Sections of the grid file.
enum TSaveOption : unsigned {
  svDesign = 1u << 0,
  svPosition = 1u << 1,
  svContent = 1u << 2,
};
using TSaveOptions = unsigned;  // a set of TSaveOption

// The string grid saves and loads its cell texts only.
inline constexpr TSaveOptions SaveOptions = svContent;
static_assert(SaveOptions == svContent, "save and load read and write the content section only");

inline constexpr std::int32_t kGridFileVersion = 3;

// Writes the grid file; the previous file is replaced only by a complete new one.
void SaveToFile(const TStringGrid& grid, const std::string& file_name);

// Sets the grid's keys into an opened store, in the file's key order.
void SaveContent(const TStringGrid& grid, TXMLConfig& store);

// Loads the cell entries of a grid file into the grid.
void LoadFromFile(TStringGrid& grid, const std::string& file_name);

// The version check, then the cell entries inside one update bracket.
void LoadSub(TStringGrid& grid, const TXMLConfig& store);

// Applies the cell entries from the highest number down to 1.
void LoadContent(TStringGrid& grid, const TXMLConfig& store, std::int32_t version);

}  // namespace mf
