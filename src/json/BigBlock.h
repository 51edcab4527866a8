#pragma once
// A block of raw memory. Large blocks are mapped directly and asked for huge
// pages, which cuts the page faults of parsing big documents by far.
#include <cstddef>

class TBigBlock {
 public:
  static constexpr std::size_t kMapThreshold = 4u << 20;

  TBigBlock() = default;
  explicit TBigBlock(std::size_t size) { Allocate(size); }
  ~TBigBlock() { Release(); }
  TBigBlock(TBigBlock&& other) noexcept { *this = static_cast<TBigBlock&&>(other); }
  TBigBlock& operator=(TBigBlock&& other) noexcept;
  TBigBlock(const TBigBlock&) = delete;
  TBigBlock& operator=(const TBigBlock&) = delete;

  // Throws std::bad_alloc.
  void Allocate(std::size_t size);
  void Release();
  char* Data() const { return FData; }
  std::size_t Size() const { return FSize; }

 private:
  char* FData = nullptr;
  std::size_t FSize = 0;
  bool FMapped = false;
};
