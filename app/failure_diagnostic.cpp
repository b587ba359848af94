/*
 * Supplies the class name and the one-line text for a reported failure, and the decision whether a
 * stack trace follows.
 */
#include "app/failure_diagnostic.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace mf {

std::string FailureClassName(const std::exception& failure) {
  // typeid on a reference to a polymorphic type gives the dynamic type, so a failure caught as a
  // base class is still named by the class thrown.
  const char* mangled = typeid(failure).name();
  int status = 0;
  // The demangler returns a malloc'ed buffer, hence std::free. If it fails, the mangled name is
  // used.
  const std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  constexpr std::string_view kOwnNamespace = "mf::";
  if (name.starts_with(kOwnNamespace)) name.erase(0, kOwnNamespace.size());
  return name;
}

std::string DiagnosticLine(std::string_view message, std::string_view class_name) {
  std::string line = "TApplication.HandleException ";
  for (std::size_t i = 0; i < message.size(); ++i) {
    const char c = message[i];
    // The CR of a CR LF pair is skipped and its LF becomes the space, so "a\r\nb" gives "a b" with
    // one space, not two.
    if (c == '\r' && i + 1 < message.size() && message[i + 1] == '\n') continue;
    line += c == '\r' || c == '\n' ? ' ' : c;
  }
  line += " (";
  line += class_name;
  line += ')';
  return line;
}

bool StackTracesWanted() {
  if (const char* setting = std::getenv("MONFORMULAIRE_STACK_TRACE")) {
    return *setting != '\0' && std::string_view(setting) != "0";
  }
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

}  // namespace mf
