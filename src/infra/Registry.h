#pragma once
#include <string>
#include <vector>

// Per-user key-value store standing in for the current user's registry:
// one INI file ("registry.ini" in the per-user application folder) whose
// section names are the key paths, written verbatim with backslashes.
inline constexpr const char* kRegistryRoot = "Software\\Orvanto\\Ferrolune";

// Creates the key when missing and writes the value.
void WriteRegString(const std::string& keyPath, const std::string& name, const std::string& value);
// Creates the key when missing; a missing value is written as "" and "" returned.
std::string ReadRegString(const std::string& keyPath, const std::string& name);
// Plain look-up without creating anything.
bool ReadRegValue(const std::string& keyPath, const std::string& name, std::string& value);
bool RegValueExists(const std::string& keyPath, const std::string& name);
void DeleteRegKey(const std::string& keyPath);  // with its subkeys
std::vector<std::string> GetRegSubKeyNames(const std::string& keyPath);  // direct children
// Path of the store file.
std::string GetRegistryFilePath();

// Most-recently-used lists kept under a key: at most 10, most recent first,
// no duplicates.
inline constexpr int kMruMaxItems = 10;
std::vector<std::string> ReadMruList(const std::string& keyPath);
void AddToMruList(const std::string& keyPath, const std::string& item);
void RemoveFromMruList(const std::string& keyPath, const std::string& item);
