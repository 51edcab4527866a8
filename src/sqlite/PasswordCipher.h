#pragma once
// Cipher of stored passwords (registry, session files): DES in ECB mode,
// written as hexadecimal text. The key is derived from a seed that
// config.ini may override ([Security] PasswordKeySeed).
#include <string>
#include <string_view>

class TPasswordCipher {
 public:
  static std::string Encrypt(std::string_view plain);
  // Raises "Error: not a Hex String" for text that is not hexadecimal pairs.
  static std::string Decrypt(std::string_view hex);
  // The seed in force: the config.ini value when set, else the built-in one.
  static std::string KeySeed();
  // For tests and for a caller that read the setting elsewhere; empty
  // returns to the config.ini / built-in seed.
  static void SetKeySeed(std::string seed);
};
