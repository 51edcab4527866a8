/*
 * Reads text from files for looking at them: their first or last lines, the whole text with CR LF
 * line ends, a preview joining head and tail lines, their size as text and their modify time. Head
 * lines come from a TBlockTextReader held to a look limit. The tail and whole-text reads decode
 * raw bytes themselves, choosing UTF-16, UTF-8 or the single-byte code page from the byte order
 * mark.
 */
#include "json/TextFileUtil.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "json/BlockTextReader.h"
#include "json/CharsetUtil.h"
#include "json/CompressedInput.h"

namespace {

// Any byte up to the space is dropped from the end, tabs and control characters too; bytes above
// 0x7F stay, being read as unsigned.
std::string_view TrimLineRight(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Splits at CR LF, CR or LF and appends each line plus CR LF.
void AppendCrLfLines(std::string& out, std::string_view text) {
  // Example: "a\r\nb" gives "a\r\nb\r\n" and "a\n" gives "a\r\n": the last line gets CR LF too, a
  // final line end makes no empty line, and empty text appends nothing.
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t e = text.find_first_of("\r\n", i);
    if (e == std::string_view::npos) {
      out.append(text.substr(i));
      out += "\r\n";
      return;
    }
    out.append(text.substr(i, e - i));
    out += "\r\n";
    i = e + ((text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ? 2 : 1);
  }
}

// Lines to look at: a long one is cut to its head and ends the reading,
// so that a look at a file never reads much of it.
void LookOnly(TBlockTextReader& reader) {
  // A limit of 0 (none) or above 16 MiB becomes 16 MiB; a smaller limit is kept.
  constexpr std::int64_t kLongestLook = 16 << 20;
  if (reader.LineLimit() == 0 || reader.LineLimit() > kLongestLook) reader.SetLineLimit(kLongestLook);
  reader.SetSkipLongLines(false);
}

}  // namespace

std::string ReadFirstLine(const std::string& fileName) {
  TBlockTextReader reader;
  LookOnly(reader);
  reader.Open(fileName);
  reader.Seek(0);
  reader.ReadLine();
  return std::string(reader.CurrentLine());
}

std::vector<std::string> ReadFirstLines(const std::string& fileName, int count, const std::string& encodingName) {
  std::vector<std::string> lines;
  TBlockTextReader reader;
  LookOnly(reader);
  reader.Open(fileName);
  reader.SetEncoding(encodingName);
  reader.Seek(0);
  while (static_cast<int>(lines.size()) < count && reader.HasMoreLines()) {
    reader.ReadLine();
    lines.emplace_back(TrimLineRight(reader.CurrentLine()));
  }
  return lines;
}

std::string ReadHeadText(const std::string& fileName, int count) {
  std::string out;
  for (const std::string& line : ReadFirstLines(fileName, count, GetFileEncodingName(fileName))) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::string ReadTailText(const std::string& fileName, int count) {
  try {
    TRawInput input(fileName);
    return ReadTailText(input, count);
  } catch (const EInOutError&) {
    return {};
  }
}

std::string ReadTailText(const TRawInput& input, int count) {
  // The end of a compressed file is only reached by reading all of it.
  if (input.Compressed()) return {};
  const std::int64_t size = input.FileSize();
  // At most the last 1 MiB is read, so its first line may start mid-line; it is always decoded
  // through the code page, without looking for a mark.
  const std::int64_t take = size < (1 << 20) ? size : (1 << 20);
  std::string raw(static_cast<std::size_t>(take), '\0');
  raw.resize(input.ReadAt(raw.data(), raw.size(), size - take));
  std::string text;
  AppendAnsiAsUtf8(text, raw);
  std::vector<std::string_view> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    // A plain scan: find_first_of looks the two characters up per byte.
    std::size_t e = i;
    while (e < text.size() && text[e] != '\r' && text[e] != '\n') ++e;
    lines.emplace_back(text.data() + i, e - i);
    i = e + ((e < text.size() && text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ? 2 : 1);
  }
  // With count lines or fewer, the decoded text is returned as it is, its own line ends kept, for
  // example with count 20 and 15 lines found. Otherwise the last count lines are joined with CR
  // LF.
  if (static_cast<int>(lines.size()) <= count) return text;
  std::string out;
  for (std::size_t k = lines.size() - static_cast<std::size_t>(count); k < lines.size(); ++k) {
    out.append(lines[k]);
    out += "\r\n";
  }
  return out;
}

namespace {

// The text of the given bytes of a file, decoded as ReadAllText does.
std::string DecodeAllText(std::string bytes) {
  std::string text;
  const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF)
    text = bytes.substr(3);
  else if (bytes.size() >= 2 && u[0] == 0xFF && u[1] == 0xFE)
    text = DecodeUtf16(std::string_view(bytes).substr(2), false);
  else if (bytes.size() >= 2 && u[0] == 0xFE && u[1] == 0xFF)
    text = DecodeUtf16(std::string_view(bytes).substr(2), true);
  else
    AppendAnsiAsUtf8(text, bytes);
  // The raw bytes are freed before the CR LF copy is built, so they are not held together with
  // both texts.
  bytes.clear();
  bytes.shrink_to_fit();
  std::string out;
  // The 1/16 extra is room for CRs added to LF-only lines; example: 1600 bytes of text reserve
  // 1700.
  out.reserve(text.size() + text.size() / 16);
  AppendCrLfLines(out, text);
  return out;
}

// The first bytes of a file, ending on a character boundary.
std::string ReadHeadBytes(TRawInput& input, std::size_t count) {
  input.Rewind();
  std::string bytes(count, '\0');
  std::size_t have = 0;
  while (have < count) {
    const std::size_t got = input.Read(bytes.data() + have, count - have);
    if (got == 0) break;
    have += got;
  }
  bytes.resize(have);
  // Only a full read is trimmed. A possibly unfinished UTF-8 sequence is cut if it lies within the
  // last three bytes, and then one byte goes if the length is odd, so UTF-16 units stay whole.
  if (bytes.size() == count) {
    std::size_t k = bytes.size();
    while (k > 0 && (static_cast<unsigned char>(bytes[k - 1]) & 0xC0) == 0x80) --k;
    if (k > 0 && static_cast<unsigned char>(bytes[k - 1]) >= 0xC0) --k;
    if (k > bytes.size() - 4) bytes.resize(k);
    if (bytes.size() % 2) bytes.pop_back();
  }
  return bytes;
}

// The first lines as ReadHeadText gives them.
std::string HeadText(TRawInput& input, std::string_view head, int count) {
  std::string out;
  TBlockTextReader reader;
  // Encoding and mark come from the first bytes already read, so the same open input serves both
  // head and tail.
  reader.OpenLook(input, BomOfHead(head), FileEncodingNameOfHead(head));
  for (int n = 0; n < count && reader.HasMoreLines(); ++n) {
    reader.ReadLine();
    out += TrimLineRight(reader.CurrentLine());
    out += "\r\n";
  }
  return out;
}

}  // namespace

std::string ReadAllText(const std::string& fileName) {
  if (IsCompressedFile(fileName)) return DecodeAllText(ReadOriginalBytes(fileName));
  return DecodeAllText(ReadFileToString(fileName));
}

std::string GetFileSizeText(const std::string& fileName) {
  const std::int64_t size = GetFileSize(fileName);
  char buf[64];
  // Example: 1536 gives "1.500 KB", 1048576 gives "1.000 MB" and 2147483648 gives "   2.000 GB",
  // padded to eight characters.
  if (size < 1024)
    std::snprintf(buf, sizeof buf, "%lld Bytes", static_cast<long long>(size));
  else if (size <= 1048575)
    std::snprintf(buf, sizeof buf, "%3.3f KB", size / 1024.0);
  else if (size > 1073741823)
    std::snprintf(buf, sizeof buf, "%8.3f GB", size / 1073741824.0);
  else
    std::snprintf(buf, sizeof buf, "%3.3f MB", size / 1048576.0);
  return buf;
}

std::string GetPreviewText(const std::string& fileName, std::int64_t lineCount) {
  TRawInput input(fileName);
  return GetPreviewText(input, lineCount);
}

std::string GetPreviewText(TRawInput& input, std::int64_t lineCount) {
  static const char kGap[] = "\r\n\r\n...\r\n\r\n\r\n";
  char mark[4] = {0, 0, 0, 0};
  input.Rewind();
  const std::string head(mark, input.Read(mark, sizeof mark));
  // When lineCount is 2 or less and the file has at least 100001 bytes, the preview is its first
  // 100000 characters, each counted as a lead byte with its continuation bytes, then the gap.
  if (lineCount <= 2 && input.FileSize() >= 100001) {
    // 100,000 characters need at most 400,000 bytes of any encoding.
    std::string all = DecodeAllText(ReadHeadBytes(input, 400008));
    std::size_t bytes = 0, chars = 0;
    while (bytes < all.size() && chars < 100000) {
      ++bytes;
      while (bytes < all.size() && (static_cast<unsigned char>(all[bytes]) & 0xC0) == 0x80) ++bytes;
      ++chars;
    }
    all.resize(bytes);
    return all + kGap;
  }
  // Over 100 lines: the first 80, the gap, then the last 20, which are empty for compressed files.
  if (lineCount > 100) return HeadText(input, head, 80) + kGap + ReadTailText(input, 20);
  return HeadText(input, head, 100);
}

double GetFileModifyTime(const std::string& fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) return 0;
  std::tm tm{};
  const std::time_t t = st.st_mtim.tv_sec;
  // localtime_r then timegm turns the time into local wall-clock seconds, so the result is in
  // local time, as fractional days: a local noon gives a fraction of .5. Failure gives 0.
  if (!localtime_r(&t, &tm)) return 0;
  const std::time_t local = timegm(&tm);
  return 25569.0 + static_cast<double>(local) / 86400.0;
}
