/*
 * Expands date and time markers in a target path and takes column names and types from the source
 * table structure. Expansion copies the path character by character, replacing each recognised
 * marker with zero-padded fields from one clock reading.
 */
#include "engine/FileWriter.h"

#include <cstdio>

#include "engine/TableStruct.h"

namespace {

// Folds only ASCII capitals to lower case before comparing with the lowercase marker; false when
// the marker would run past the end.
bool MarkerAt(const std::string& path, size_t pos, const char* marker, size_t len) {
  if (pos + len > path.size()) return false;
  for (size_t i = 0; i < len; ++i) {
    char c = path[pos + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != marker[i]) return false;
  }
  return true;
}

}  // namespace

std::string TFileWriter::ExpandFileName(const std::string& path, const std::tm& now) {
  if (path.find('#') == std::string::npos) return path;
  char year[16], month[16], day[16], hour[16], minute[16], second[16];
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
  std::snprintf(year, sizeof year, "%04d", now.tm_year + 1900);
  std::snprintf(month, sizeof month, "%02d", now.tm_mon + 1);
  std::snprintf(day, sizeof day, "%02d", now.tm_mday);
  std::snprintf(hour, sizeof hour, "%02d", now.tm_hour);
  std::snprintf(minute, sizeof minute, "%02d", now.tm_min);
  std::snprintf(second, sizeof second, "%02d", now.tm_sec);
  const struct {
    const char* marker;
    size_t len;
    const char* value;
  } kMarkers[] = {{"#yyyy#", 6, year}, {"#mm#", 4, month},  {"#dd#", 4, day},
                  {"#hh#", 4, hour},   {"#mi#", 4, minute}, {"#ss#", 4, second}};
  std::string out;
  out.reserve(path.size());
  // A '#' that starts no marker is copied as is and scanning resumes one character later, so
  // "a##mm#" gives "a#" followed by the two-digit month.
  for (size_t pos = 0; pos < path.size();) {
    bool replaced = false;
    if (path[pos] == '#') {
      for (auto& m : kMarkers)
        if (MarkerAt(path, pos, m.marker, m.len)) {
          out += m.value;
          pos += m.len;
          replaced = true;
          break;
        }
    }
    if (!replaced) out += path[pos++];
  }
  return out;
}

void TFileWriter::SetFileName(const std::string& path) {
  std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  SetFileName(path, now);
}

void TFileWriter::SetFileName(const std::string& path, const std::tm& now) {
  FFileName = path;
  FExpandedFileName = ExpandFileName(path, now);
}

void TFileWriter::InitBySourceTableStruct(TTableStruct& tableStruct) {
  FTableName = tableStruct.TableName;
  // Field names set earlier by SetFieldNames are kept, and only an empty list takes the source's
  // names; source names and types are replaced every time.
  if (FFieldNames.empty()) FFieldNames = tableStruct.ColumnNames;
  FSourceColumnNames = tableStruct.ColumnNames;
  FFieldTypes = tableStruct.FieldTypes;
}
