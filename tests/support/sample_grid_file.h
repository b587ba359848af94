// The grid file of a 4 x 51 grid whose only texts are "Col 1" in column 1,
// row 0 and "42" in column 1, row 1: 334 bytes, written independently of the
// writer so that tests compare against bytes the code did not produce.
#pragma once

#include <string>

namespace mf::testing_files {

inline const std::string kSampleGridFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<CONFIG>\r\n"
    "  <grid version=\"3\">\r\n"
    "    <saveoptions create=\"False\" position=\"False\" content=\"True\"/>\r\n"
    "    <content>\r\n"
    "      <cells cellcount=\"2\">\r\n"
    "        <cell1 column=\"1\" row=\"0\" text=\"Col 1\"/>\r\n"
    "        <cell2 column=\"1\" row=\"1\" text=\"42\"/>\r\n"
    "      </cells>\r\n"
    "    </content>\r\n"
    "  </grid>\r\n"
    "</CONFIG>\r\n";

}  // namespace mf::testing_files
