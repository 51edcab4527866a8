#pragma once
// Makes the kind-specific writer and date parser for a connection.
#include <memory>
#include <string>

class TSqliteConnection;
class TUniDBWriter;
class TDateFormatParser;

class TDBConvertObjectFactory {
 public:
  void SetConnection(TSqliteConnection* connection) { FConnection = connection; }
  TSqliteConnection* Connection() const { return FConnection; }
  std::string GetDBType() const;
  // The writer registered for the kind; its query uses the connection.
  std::unique_ptr<TUniDBWriter> CreateWriter() const;
  std::unique_ptr<TDateFormatParser> CreateDateFormatParser() const;

 private:
  TSqliteConnection* FConnection = nullptr;
};
