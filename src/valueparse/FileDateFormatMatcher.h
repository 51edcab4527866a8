#pragma once
#include "valueparse/DateFormatMatcher.h"

// For file destinations: every column is tried, and only formats that make
// sense in a text file are kept.
class TFileDateFormatMatcher : public TDateFormatMatcher {
 public:
  explicit TFileDateFormatMatcher(TDateFormatParser* parser) : FParser(parser) {}

  TDateFormatParser* GetParser() override { return FParser; }
  std::string Match(int columnIndex, const TDateSampleRows& rows) override;
  bool IsEnabled() override { return true; }
  bool IsDateColumn(const std::string&) override { return true; }

 private:
  TDateFormatParser* FParser;  // not owned
};
