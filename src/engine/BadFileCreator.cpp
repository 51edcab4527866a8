/*
 * StartCreate takes a reader's column names and sets up a comma-separated, quoted writer without
 * making a file yet. The first AddBadRecord, AddBadLines or AddBadText opens the file through
 * EnsureOpen, moving it to a Ferrolune folder under Documents when the source's folder cannot be
 * written. Each addition is flushed at once. EndCreate closes the file and deletes it again when
 * the item wrote no rows. Every write failure goes through Fail, which logs it and throws
 * EInOutError.
 */
#include "engine/BadFileCreator.h"

#include <unistd.h>

#include <filesystem>

#include "engine/DataReader.h"
#include "engine/TxtWriter.h"
#include "infra/AppFolders.h"
#include "infra/FileUtil.h"
#include "infra/Log.h"

namespace fs = std::filesystem;

namespace {

// Whether a file can be made at path; an existing file is left unchanged.
bool CanWriteAt(const std::string& path) {
  // A bare file name has an empty parent, which means the current directory.
  fs::path dir = fs::path(path).parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return false;
  if (::access(dir.c_str(), W_OK) != 0) return false;
  // A missing file only needs a writable folder; an existing one must itself be writable.
  if (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0) return false;
  return true;
}

}  // namespace

TBadFileCreator::TBadFileCreator() = default;
TBadFileCreator::~TBadFileCreator() = default;

void TBadFileCreator::StartCreate(TDataReader* reader) {
  // Starting a new item closes the previous file first, and EndCreate removes that file when it
  // got no rows.
  if (FWriter && FWriter->IsOpen()) EndCreate();
  FReader = reader;
  FFileName = reader->GetBadFileName();
  FColumnCount = reader->ColumnCount();
  // The file is not opened here, so an item without rejected records never creates one.
  FOpen = false;
  FHasRows = false;
  FRowCount = 0;
  std::vector<std::string> names;
  names.reserve(FColumnCount);
  for (int i = 0; i < FColumnCount; ++i) names.push_back(reader->GetColumnName(i));
  FWriter = std::make_unique<TTxtWriter>();
  FWriter->SetEncoding("UTF-8 + BOM");
  FWriter->SetSeparator(",");
  FWriter->SetQuoteChar('"');
  FWriter->SetHeader(reader->HasHeader());
  FWriter->SetFieldNames(names);
}

void TBadFileCreator::Fail(const std::exception& e) {
  TLog::GetLogger()->Debug(std::string("Write bad file error: ") + e.what());
  throw EInOutError("Cannot write the rejected record to the bad file \"" + FFileName + "\": " + e.what());
}

void TBadFileCreator::EnsureOpen() {
  if (FOpen) return;
  if (!FWriter) throw EInOutError("The bad file is not set up");
  try {
    std::string path = FFileName;
    // Example: an unwritable "/data/in/orders.bad" becomes "orders.bad" in the Ferrolune folder
    // under Documents, and FFileName follows, so FileName() reports where the rows really went.
    if (!CanWriteAt(path)) {
      std::string folder = JoinPath(GetDocumentsFolder(), "Ferrolune");
      fs::create_directories(folder);
      path = JoinPath(folder, ExtractFileName(FFileName));
      FFileName = path;
    }
    FWriter->SetFileName(path);
    FWriter->BeforeWork();
    FOpen = true;
  } catch (const std::exception& e) {
    TLog::GetLogger()->Debug(std::string("Create bad file error: ") + e.what());
    // Fail always throws, so FOpen stays false after a failed open and the next record tries
    // again.
    Fail(e);
  }
}

void TBadFileCreator::AddBadRecord() {
  EnsureOpen();
  try {
    FWriter->NewRecord();
    for (int i = 0; i < FColumnCount; ++i) {
      std::string_view value;
      try {
        value = FReader->GetValue(i);
      } catch (const std::exception&) {
        value = {};  // an unreadable value must not cost the rest of the record
      }
      FWriter->SetValue(i, value);
    }
    FWriter->Write();
    // Flushing every record puts it on disk even if the run stops before EndCreate.
    FWriter->Flush();
    FHasRows = true;
    ++FRowCount;
  } catch (const std::exception& e) {
    Fail(e);
  }
}

void TBadFileCreator::AddBadLines(std::string_view text) {
  EnsureOpen();
  try {
    std::string line(text);
    line += "\r\n";
    FWriter->WriteText(line);
    FWriter->Flush();
    // Raw lines do not count as records here; AddBadText adds the count.
    FHasRows = true;
  } catch (const std::exception& e) {
    Fail(e);
  }
}

void TBadFileCreator::AddBadText(std::string_view text) {
  AddBadLines(text);
  // Counted only after AddBadLines returns, since that call throws on failure.
  ++FRowCount;
}

void TBadFileCreator::EndCreate() {
  if (!FOpen) return;
  FOpen = false;
  try {
    FWriter->CloseFile();
  } catch (const std::exception& e) {
    TLog::GetLogger()->Debug(std::string("Close bad file error: ") + e.what());
    // A close failure on a file without rows is only logged, because that file is deleted just
    // below.
    if (FHasRows) Fail(e);
  }
  // Only a file made by this item is removed; an older one stays as it was.
  if (!FHasRows) {
    std::error_code ec;
    // The writer's expanded name is removed; a failed removal is ignored through ec.
    fs::remove(FWriter->ExpandedFileName(), ec);
  }
}
