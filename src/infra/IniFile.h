#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// INI file with the semantics of the Windows profile-string functions:
// section and key names compare without regard to case, values are
// trimmed (and one pair of surrounding quotes removed), writing a key keeps
// every other line, every write goes to disk at once. The file is written
// in the system code page with CRLF line ends (a file that starts with a
// UTF-8 or UTF-16 byte-order mark keeps that encoding).
class TIniFile {
 public:
  using TValues = std::vector<std::pair<std::string, std::string>>;

  explicit TIniFile(std::string fileName);
  virtual ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;
  const std::string& FileName() const { return FFileName; }

  // Reads at most MaxValueLength() characters; longer values are cut.
  virtual std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  void WriteInteger(std::string_view section, std::string_view key, int value);
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // True when the section holds at least one key.
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::vector<std::string> ReadSection(std::string_view section) const;  // key names
  std::vector<std::string> ReadSections() const;
  TValues ReadSectionValues(std::string_view section) const;
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);
  // Writes several keys of one section with a single rewrite of the file.
  void WriteSectionValues(std::string_view section, const TValues& values);
  // Adds an empty section header when the section is missing.
  void EnsureSection(std::string_view section);

  // Section and key names hold no control character but the tab: a line
  // whose name holds one is neither a section nor a key line, for reading
  // and writing alike, and writing such a name raises.
  static bool IsValidName(std::string_view name);

  // Character (code point) limit of ReadString.
  virtual std::size_t MaxValueLength() const { return 2047; }

  struct TLine;
  struct TDoc;

 protected:
  // The untruncated value; false when the key is missing.
  bool ReadRaw(std::string_view section, std::string_view key, std::string& value) const;

 private:
  TDoc& Load() const;
  void Save(TDoc& doc);

  std::string FFileName;
  // Cache, reloaded when the file changes on disk; reads refresh it, so one
  // object is not for use from two threads at once.
  mutable TDoc* FDoc = nullptr;
};
