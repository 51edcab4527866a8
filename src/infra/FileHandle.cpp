/*
 * Wraps a read-only POSIX descriptor opened with O_CLOEXEC. The nothrow constructor leaves FFd at
 * -1 on failure, and the throwing one builds on it and raises with errno's text. Read moves the
 * descriptor's own offset and Rewind sets it back; ReadAt uses pread and leaves that offset where
 * it was.
 */
#include "infra/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "infra/Exception.h"

namespace {
[[noreturn]] void Fail(const char* what, const std::string& fileName, int err) {
  // Message form: what, then " file \"name\". ", then the strerror text of err.
  throw EInOutError(std::string(what) + " file \"" + fileName + "\". " + std::strerror(err));
}
}  // namespace

TFileHandle::TFileHandle(const std::string& fileName, std::nothrow_t)
    : FFileName(fileName), FFd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC)) {}

TFileHandle::TFileHandle(const std::string& fileName) : TFileHandle(fileName, std::nothrow) {
  if (FFd < 0) Fail("Cannot open", fileName, errno);
}

TFileHandle::~TFileHandle() {
  if (FFd >= 0) ::close(FFd);
}

std::uint64_t TFileHandle::Size() const {
  struct stat st {};
  if (::fstat(FFd, &st) != 0) Fail("Cannot read", FFileName, errno);
  return static_cast<std::uint64_t>(st.st_size);
}

std::size_t TFileHandle::Read(char* buf, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::read(FFd, buf + got, n - got);
    // An interrupted read is retried without losing what was read so far.
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) Fail("Cannot read", FFileName, errno);
    // End of file: the count returned is then less than n.
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

std::size_t TFileHandle::ReadAt(char* buf, std::size_t n, std::uint64_t at) const {
  // A handle that did not open reads as empty here instead of raising.
  if (FFd < 0) return 0;
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(FFd, buf + got, n - got, static_cast<off_t>(at + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) Fail("Cannot read", FFileName, errno);
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

void TFileHandle::Rewind() {
  if (::lseek(FFd, 0, SEEK_SET) < 0) Fail("Cannot read", FFileName, errno);
}
