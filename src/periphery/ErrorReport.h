#pragma once
// The fields of an error report, in the order they are sent. Setting a
// field to "" removes it, so an empty field is never sent.
#include <string>
#include <utility>
#include <vector>

class TErrorReport {
 public:
  using TFields = std::vector<std::pair<std::string, std::string>>;

  void SetField(const std::string& name, const std::string& value);
  std::string Field(const std::string& name) const;
  bool HasField(const std::string& name) const;
  const TFields& Fields() const { return FFields; }

  // app_name, os_version, app_version, info and msg for a message; every
  // value with logon passwords masked.
  void Fill(const std::string& message, const std::string& systemInfo);

  // What the window shows of a message.
  static std::string ShortMessage(const std::string& message);
  // Every password="..." value (and an unquoted password=word) becomes
  // six asterisks, as the batch-file dialog shows a logon.
  static std::string MaskPasswords(const std::string& text);
  // "<version> (<machine>)".
  static std::string AppVersion();
  // The operating system's description.
  static std::string OsVersion();

 private:
  TFields FFields;
};
