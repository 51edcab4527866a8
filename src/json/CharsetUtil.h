#pragma once
// Byte-order marks, encoding names ("UTF-8", "Unicode", "Unicode Big Endian",
// "Ansi") and the decoders that turn each into UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr const char* kEncodingUtf8 = "UTF-8";
inline constexpr const char* kEncodingUnicode = "Unicode";
inline constexpr const char* kEncodingUnicodeBE = "Unicode Big Endian";
inline constexpr const char* kEncodingAnsi = "Ansi";
inline constexpr const char* kEncodingAutoDetect = "Auto Detect";

// The raw mark bytes (EF BB BF, FE FF, FF FE) or empty.
std::string ReadBom(const std::string& fileName);
std::string BomToEncodingName(std::string_view bom);
// Only for files without a mark.
std::string GuessEncodingName(const std::string& fileName);
std::string GetFileEncodingName(const std::string& fileName);
// The same told from the first bytes of a file already read (four are enough).
std::string BomOfHead(std::string_view head);
std::string GuessEncodingOfHead(std::string_view head);
std::string FileEncodingNameOfHead(std::string_view head);

bool IsValidUtf8(std::string_view bytes);
// Reads one well-formed UTF-8 sequence at p into cp and moves past it; false,
// with p unchanged, when the bytes there are not UTF-8. p must be before end.
bool NextUtf8(const char*& p, const char* end, std::uint32_t& cp);
void AppendUtf8(std::string& out, std::uint32_t codePoint);
// Unpaired surrogates become U+FFFD; an odd last byte is dropped.
std::string DecodeUtf16(std::string_view bytes, bool bigEndian);
void AppendDecodedUtf16(std::string& out, std::string_view bytes, bool bigEndian);
// The system code page's text as UTF-8 (valid UTF-8 passes unchanged when
// that code page is UTF-8; bytes that are not UTF-8 then become U+FFFD).
void AppendAnsiAsUtf8(std::string& out, std::string_view bytes);
// A whole document's bytes as UTF-8 text: a byte-order mark selects UTF-8 or
// UTF-16 and is dropped; UTF-8 that is not valid (with or without its mark)
// is read in the system code page instead, as the line readers do.
std::string DecodeDocumentText(std::string_view bytes);
// True when DecodeDocumentText would return the bytes after skip unchanged.
bool DocumentIsUtf8(std::string_view bytes, std::size_t& skip);
