/*
 * Test file helpers. TTempFolder makes a new folder under the system temp directory, named from
 * the process id and a process-wide counter, and deletes it with its contents when destroyed;
 * Write stores bytes unchanged and returns the full path. Utf16 widens each ASCII byte to two,
 * with an optional byte order mark.
 */
#pragma once
// A temporary folder per test with helpers to write fixture files.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

class TTempFolder {
 public:
  TTempFolder() {
    static std::atomic<int> counter{0};
    FPath = std::filesystem::temp_directory_path() /
            ("ferrolune_json_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(FPath);
  }
  ~TTempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = (FPath / name).string();
    // trunc replaces any earlier content, so writing the same name twice keeps only the second
    // bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return path;
  }
  std::string Path(const std::string& name) const { return (FPath / name).string(); }

 private:
  std::filesystem::path FPath;
};

// UTF-16 bytes of an ASCII text.
inline std::string Utf16(const std::string& ascii, bool bigEndian, bool bom) {
  std::string out;
  if (bom) out += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    if (bigEndian) {
      out.push_back('\0');
      out.push_back(c);
    } else {
      out.push_back(c);
      out.push_back('\0');
    }
  }
  return out;
}
