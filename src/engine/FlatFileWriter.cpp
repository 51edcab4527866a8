/*
 * Writes encoded text to the target file. OpenFile makes missing folders, moves an existing file
 * to ".bak", creates the file and writes any byte-order mark; WriteText then encodes UTF-8 text by
 * the kind resolved at open. Write, flush and close failures surface as EInOutError. The kind is
 * read only at OpenFile, so a later SetEncoding counts from the next open.
 */
#include "engine/FlatFileWriter.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "infra/CodePage.h"
#include "infra/Exception.h"

namespace fs = std::filesystem;

namespace {

enum TEncodingKind { ekAnsi, ekUtf8, ekUtf8Bom, ekUnicode, ekUtf16 };

// Exact names first; any other name containing "UTF-8", such as "UTF-8 (no BOM)", is plain UTF-8,
// and every remaining name, an empty one included, is UTF-16.
TEncodingKind KindOf(const std::string& encoding) {
  if (encoding == "ANSI") return ekAnsi;
  if (encoding == "UTF-8") return ekUtf8;
  if (encoding == "UTF-8 + BOM") return ekUtf8Bom;
  if (encoding == "Unicode") return ekUnicode;
  if (encoding.find("UTF-8") != std::string::npos) return ekUtf8;
  return ekUtf16;
}

std::string Encode(TEncodingKind kind, std::string_view utf8) {
  switch (kind) {
    case ekAnsi:
      // ANSI is converted from UTF-8 only when the system code page is not UTF-8 itself.
      return SystemCodePageIsUtf8() ? std::string(utf8) : Utf8ToAnsi(utf8);
    case ekUtf8:
    case ekUtf8Bom:
      return std::string(utf8);
    default:
      // Unicode and UTF-16 both become UTF-16LE bytes; only Unicode gets a byte-order mark.
      return ConvertEncoding(utf8, "UTF-8", "UTF-16LE");
  }
}

}  // namespace

TFlatFileWriter::~TFlatFileWriter() {
  if (FFile) std::fclose(FFile);
}

std::string TFlatFileWriter::ByteOrderMark(const std::string& encoding) {
  switch (KindOf(encoding)) {
    case ekUtf8Bom:
      return "\xEF\xBB\xBF";
    case ekUnicode:
      return "\xFF\xFE";
    default:
      return {};
  }
}

std::string TFlatFileWriter::EncodeText(const std::string& encoding, std::string_view utf8) {
  return Encode(KindOf(encoding), utf8);
}

void TFlatFileWriter::OpenFile() {
  // Closing first lets OpenFile be called again; a close error throws before anything is renamed.
  CloseFile();
  const std::string& path = FExpandedFileName;
  fs::path dir = fs::path(path).parent_path();
  std::error_code ec;
  if (!dir.empty() && !fs::exists(dir)) {
    fs::create_directories(dir, ec);
    if (ec) throw EInOutError("Cannot create \"" + dir.string() + "\": " + ec.message());
  }
  if (fs::exists(path)) {
    std::string bak = path + ".bak";
    if (fs::exists(bak)) fs::remove(bak, ec);
    // rename resets ec, so only the rename's failure is reported, not the remove's.
    fs::rename(path, bak, ec);
    if (ec) throw EInOutError("Cannot rename \"" + path + "\" to \"" + bak + "\": " + ec.message());
  }
  FFile = std::fopen(path.c_str(), "wb");
  if (!FFile) throw EInOutError("Cannot create file \"" + path + "\". " + std::strerror(errno));
  FKind = KindOf(FEncoding);
  std::string bom = ByteOrderMark(FEncoding);
  if (!bom.empty() && std::fwrite(bom.data(), 1, bom.size(), FFile) != bom.size())
    throw EInOutError("Write error on \"" + path + "\"");
}

void TFlatFileWriter::WriteText(std::string_view text) {
  if (!FFile) throw EInOutError("File not open: \"" + FExpandedFileName + "\"");
  if (text.empty()) return;
  auto kind = static_cast<TEncodingKind>(FKind);
  size_t written;
  // Kinds needing no conversion write the caller's bytes directly; the others are encoded into
  // FBuffer first.
  if (kind == ekUtf8 || kind == ekUtf8Bom || (kind == ekAnsi && SystemCodePageIsUtf8())) {
    written = std::fwrite(text.data(), 1, text.size(), FFile);
    if (written != text.size()) throw EInOutError("Write error on \"" + FExpandedFileName + "\"");
    return;
  }
  FBuffer = Encode(kind, text);
  written = std::fwrite(FBuffer.data(), 1, FBuffer.size(), FFile);
  if (written != FBuffer.size()) throw EInOutError("Write error on \"" + FExpandedFileName + "\"");
}

void TFlatFileWriter::Flush() {
  if (FFile && std::fflush(FFile) != 0)
    throw EInOutError("Write error on \"" + FExpandedFileName + "\": " + std::strerror(errno));
}

void TFlatFileWriter::CloseFile() {
  if (!FFile) return;
  std::FILE* file = FFile;
  // FFile is cleared before fclose, so a throwing close leaves the writer closed and the
  // destructor never closes the file twice.
  FFile = nullptr;
  if (std::fclose(file) != 0)
    throw EInOutError("Close error on \"" + FExpandedFileName + "\": " + std::strerror(errno));
}
