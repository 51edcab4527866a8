/*
 * Encrypts and decrypts stored passwords with DES, one 8-byte block at a time, and writes the
 * result as uppercase hexadecimal. The key comes from a seed. The seed is, in order of preference,
 * the override set by SetKeySeed, the config value read once per process, or the built-in text.
 * Encrypt keeps only the low byte of each UTF-8 code point and pads with NUL bytes to whole
 * blocks. Decrypt strips trailing NULs and widens each byte back to UTF-8, so a round trip
 * restores text whose code points are all at most 0xFF.
 */
#include "sqlite/PasswordCipher.h"

#include <nettle/des.h>
#include <nettle/md5.h>

#include <mutex>

#include "infra/AppFolders.h"
#include "infra/Exception.h"
#include "infra/IniFile.h"

namespace {
// Serves when there is no override and the config gives no seed.
constexpr const char* kBuiltInSeed = "Fl7Qz";
// Guards gSeedOverride, which SetKeySeed writes and KeySeed reads; an empty override means none is
// set.
std::mutex gSeedLock;
std::string gSeedOverride;

// Read once per process through call_once, so later edits to the config file are not seen. Any
// failure to open or read it leaves the seed empty.
std::string ConfigSeed() {
  static std::once_flag once;
  static std::string seed;
  std::call_once(once, [] {
    try {
      TIniFile ini(GetConfigIniPath());
      seed = ini.ReadString("Security", "PasswordKeySeed", "");
    } catch (...) {
      seed.clear();  // no per-user folder: the built-in seed serves
    }
  });
  return seed;
}

// The key bytes are the first four MD5 digest bytes written as eight lowercase hex characters. For
// example, a digest starting 0x3A gives the key bytes '3' and 'a'.
void MakeKey(uint8_t key[8]) {
  std::string seed = TPasswordCipher::KeySeed();
  md5_ctx md5;
  md5_init(&md5);
  md5_update(&md5, seed.size(), reinterpret_cast<const uint8_t*>(seed.data()));
  uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&md5, MD5_DIGEST_SIZE, digest);
  static const char* hex = "0123456789abcdef";
  for (int i = 0; i < 4; ++i) {
    key[2 * i] = static_cast<uint8_t>(hex[digest[i] >> 4]);
    key[2 * i + 1] = static_cast<uint8_t>(hex[digest[i] & 15]);
  }
}

// Low byte of every code point of a UTF-8 text (bytes of invalid sequences
// are taken as they are).
std::string LowBytes(std::string_view s) {
  // For example, "é" (C3 A9) becomes the byte 0xE9, and U+20AC (E2 82 AC) becomes 0xAC, so
  // anything above 0xFF does not come back from Decrypt. Continuation bytes, other invalid lead
  // bytes and sequences cut short by the end are copied one by one.
  std::string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len <= 1 || i + len > s.size()) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits: 0x1F for a 2-byte sequence, 0x0F for 3 bytes,
    // 0x07 for 4 bytes.
    uint32_t cp = c & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(static_cast<char>(cp & 0xFF));
    i += len;
  }
  return out;
}

// The inverse of LowBytes for one-byte values, e.g. 0xE9 becomes C3 A9.
std::string Latin1ToUtf8(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

std::string TPasswordCipher::KeySeed() {
  {
    std::lock_guard<std::mutex> lock(gSeedLock);
    if (!gSeedOverride.empty()) return gSeedOverride;
  }
  std::string seed = ConfigSeed();
  return seed.empty() ? kBuiltInSeed : seed;
}

void TPasswordCipher::SetKeySeed(std::string seed) {
  std::lock_guard<std::mutex> lock(gSeedLock);
  gSeedOverride = std::move(seed);
}

std::string TPasswordCipher::Encrypt(std::string_view plain) {
  std::string data = LowBytes(plain);
  // Decrypt removes trailing NULs as padding, so a text ending in NUL could not come back
  // unchanged.
  if (!data.empty() && data.back() == '\0') throw EError("Error: the last char is NULL char.");
  // Rounds up to whole DES blocks, e.g. 5 bytes become 8, 8 stay 8, and empty stays empty, which
  // encrypts to "".
  data.resize((data.size() + 7) / 8 * 8, '\0');
  uint8_t key[8];
  MakeKey(key);
  des_ctx ctx;
  des_set_key(&ctx, key);
  std::string enc(data.size(), '\0');
  des_encrypt(&ctx, data.size(), reinterpret_cast<uint8_t*>(enc.data()), reinterpret_cast<const uint8_t*>(data.data()));
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(enc.size() * 2);
  for (unsigned char c : enc) {
    out.push_back(hex[c >> 4]);
    out.push_back(hex[c & 15]);
  }
  return out;
}

std::string TPasswordCipher::Decrypt(std::string_view hexText) {
  // Each byte takes two hex characters; Decrypt accepts upper and lower case.
  if (hexText.size() % 2 != 0) throw EError("Error: not a Hex String");
  std::string data;
  data.reserve(hexText.size() / 2);
  for (size_t i = 0; i < hexText.size(); i += 2) {
    int h = HexValue(hexText[i]), l = HexValue(hexText[i + 1]);
    if (h < 0 || l < 0) throw EError("Error: not a Hex String");
    data.push_back(static_cast<char>(h * 16 + l));
  }
  // A stored text that is not whole blocks cannot come from Encrypt.
  if (data.size() % 8 != 0) throw EError("Error: not a Hex String");
  uint8_t key[8];
  MakeKey(key);
  des_ctx ctx;
  des_set_key(&ctx, key);
  std::string dec(data.size(), '\0');
  des_decrypt(&ctx, data.size(), reinterpret_cast<uint8_t*>(dec.data()), reinterpret_cast<const uint8_t*>(data.data()));
  while (!dec.empty() && dec.back() == '\0') dec.pop_back();
  return Latin1ToUtf8(dec);
}
