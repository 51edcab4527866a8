/*
 * Keeps a destination's column lists in step as columns are added or cleared, and creates its
 * writers lazily, once.
 */
#include "engine/DestOptions.h"

#include "engine/DataWriter.h"
#include "valueparse/DateFormatMatcher.h"

TDestOptions::TDestOptions() = default;
TDestOptions::~TDestOptions() = default;

void TDestOptions::AddColumn(const std::string& name, const std::string& format, const std::string& nullIf,
                             bool flagged) {
  DestColumnNames.push_back(name);
  if (!format.empty()) DateFormats.SetValue(name, format);
  if (!nullIf.empty()) NullIfs.SetValue(name, nullIf);
  if (flagged) FlaggedColumns.push_back(name);
}

void TDestOptions::ClearColumns() {
  DestColumnNames.clear();
  DateFormats.Clear();
  NullIfs.Clear();
  FlaggedColumns.clear();
}

bool TDestOptions::Equals(const TDataConvertModel& other) const {
  auto* o = dynamic_cast<const TDestOptions*>(&other);
  // FlaggedColumns and the item flags take no part in the comparison; a model of another class
  // compares unequal because the cast yields null.
  return o && DestColumnNames == o->DestColumnNames && DateFormats == o->DateFormats && NullIfs == o->NullIfs;
}

std::string TDestOptions::Describe() const {
  return TDataConvertModel::Describe() + "\r\nDest:" + GetDestDescription();
}

void TDestOptions::EnsureWriters() {
  // The flag is set only after CreateWriters returns, so a throwing CreateWriters is tried again
  // on the next call.
  if (FWritersCreated) return;
  CreateWriters();
  FWritersCreated = true;
}
