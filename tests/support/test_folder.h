// A fresh folder for the running GoogleTest test, named after it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/scratch_folder.h"

namespace mf::testing_files {

class TestFolder : public ScratchFolder {
 public:
  TestFolder() : ScratchFolder("test-" + std::to_string(::getpid()) + "-" + CurrentTestName()) {}

  // The running test's suite and name.
  static std::string CurrentTestName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(test->test_suite_name()) + "-" + test->name();
  }
};

}  // namespace mf::testing_files
