// The diagnostic output of the failure reporting: one line per failure on
// standard error, and a stack trace only when one is asked for.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace mf {

// The failure's class without its namespace: "EInOutError", "std::bad_alloc".
std::string FailureClassName(const std::exception& failure);

// "TApplication.HandleException " and the message on one line, followed by
// the class in parentheses; line breaks in the message become spaces.
std::string DiagnosticLine(std::string_view message, std::string_view class_name);

// Whether stack traces go with the diagnostic lines: as the environment
// variable MONFORMULAIRE_STACK_TRACE says ("0" or empty: no), else only in
// debug builds.
bool StackTracesWanted();

}  // namespace mf
