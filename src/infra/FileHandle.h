#pragma once
// A file opened for reading, closed when it goes out of scope. Failures
// raise EInOutError naming the file and the system's reason.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

class TFileHandle {
 public:
  // Raises "Cannot open file \"<name>\". <reason>".
  explicit TFileHandle(const std::string& fileName);
  // Does not raise: Valid() tells whether the file opened.
  TFileHandle(const std::string& fileName, std::nothrow_t);
  ~TFileHandle();
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;

  bool Valid() const { return FFd >= 0; }
  int Fd() const { return FFd; }
  const std::string& FileName() const { return FFileName; }
  // Size by fstat; raises when it cannot be taken.
  std::uint64_t Size() const;
  // Fills buf as far as the file goes: fewer than n bytes only at its end.
  // Raises "Cannot read file \"<name>\". <reason>".
  std::size_t Read(char* buf, std::size_t n);
  // Fills buf from offset at as far as the file goes; 0 past the end or when
  // not open. Raises as Read does.
  std::size_t ReadAt(char* buf, std::size_t n, std::uint64_t at) const;
  // Read starts over at the first byte.
  void Rewind();

 private:
  std::string FFileName;
  int FFd = -1;
};
