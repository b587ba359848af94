// Recognising well-formed UTF-8, and reading windows-1252 text as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace mf {

// True when text is well-formed UTF-8: no stray continuation bytes, no
// overlong forms, no surrogates, nothing above U+10FFFF, no cut sequence.
bool IsWellFormedUtf8(std::string_view text);

// Each byte of text taken as a windows-1252 character, written as UTF-8.
// The five bytes that code page leaves unassigned map to the C1 controls of
// the same value.
std::string Windows1252ToUtf8(std::string_view text);

}  // namespace mf
