// The failure types of the program. Every reportable failure is an Exception
// (or derived from it) carrying an English message.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace mf {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A silent abort: the failure reporting never shows it.
class EAbort : public Exception {
 public:
  using Exception::Exception;
};

// A failed file operation; carries its I/O code.
class EInOutError : public Exception {
 public:
  EInOutError(std::string message, int error_code)
      : Exception(std::move(message)), error_code_(error_code) {}
  int ErrorCode() const noexcept { return error_code_; }

 private:
  int error_code_;
};

class EGridException : public Exception {
 public:
  using Exception::Exception;
};

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// A malformed XML input. The message is the full located text; the parts
// it was made from stay available.
class EXMLReadError : public Exception {
 public:
  EXMLReadError(std::string message, std::string description, std::int64_t line,
                std::int64_t line_pos)
      : Exception(std::move(message)),
        description_(std::move(description)),
        line_(line),
        line_pos_(line_pos) {}
  const std::string& ErrorMessage() const noexcept { return description_; }
  std::int64_t Line() const noexcept { return line_; }
  std::int64_t LinePos() const noexcept { return line_pos_; }

 private:
  std::string description_;
  std::int64_t line_;
  std::int64_t line_pos_;
};

class EDOMError : public Exception {
 public:
  using Exception::Exception;
};

class EDOMHierarchyRequest : public EDOMError {
 public:
  using EDOMError::EDOMError;
};

class EResNotFound : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace mf
