#pragma once
// The options of a one-command import ("source=orders.json table=orders"),
// read from the name=value arguments and checked before anything runs.
#include <string>
#include <vector>

#include "engine/NameValueList.h"

struct TQuickImportOptions {
  std::string Source;    // file, folder, http(s) URL or "-"
  std::string Table;     // empty: the source's item name
  std::string DataItem;  // empty: the node the source page selects first
  int Sublevel = 1;
  std::string RecordOn;
  std::string ArrayDataMode;  // "Use First Item", "Flat Array Items" or "Child Tables"
  std::string LoadType = "Append";
  std::string UpdateKey;
  int ErrorsToAllow = 50;
  int SkipRows = 0;
  int ConvertRows = 0;         // 0: all
  TNameValueList DateFormats;  // column -> format
  std::string SaveSession;
  bool DryRun = false;
  // Values equal to this text load as NULL in every column; none by default,
  // so a string "NULL" stays a string.
  std::string NullIf;

  // The names this import reads (besides the logon and log options).
  static const std::vector<std::string>& OptionNames();
  // A quick import is asked for by a "source" option.
  static bool IsRequested(const TNameValueList& params);
  // Raises EError naming the option and, for a closed list, the allowed values.
  static TQuickImportOptions Parse(const TNameValueList& params);
};
