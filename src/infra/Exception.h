#pragma once
// Every failure the program reports is an EError carrying a human-readable
// message; subclasses only exist where a caller must catch one kind alone.
#include <stdexcept>
#include <string>

class EError : public std::runtime_error {
 public:
  explicit EError(const std::string& message) : std::runtime_error(message) {}
};

// File and stream failures (the "I/O error" of log and bad files).
class EInOutError : public EError {
 public:
  using EError::EError;
};
