/*
 * Owns one raw block. Blocks of at least kMapThreshold (4 MiB) are private anonymous mappings
 * advised for huge pages, and smaller ones come from malloc. FMapped records which kind is held,
 * so Release frees it the same way; moves hand the block over and empty the source.
 */
#include "json/BigBlock.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

TBigBlock& TBigBlock::operator=(TBigBlock&& other) noexcept {
  if (this != &other) {
    Release();
    FData = other.FData;
    FSize = other.FSize;
    FMapped = other.FMapped;
    other.FData = nullptr;
    other.FSize = 0;
    other.FMapped = false;
  }
  return *this;
}

void TBigBlock::Allocate(std::size_t size) {
  Release();
  if (size >= kMapThreshold) {
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    ::madvise(p, size, MADV_HUGEPAGE);
    FData = static_cast<char*>(p);
    FMapped = true;
  } else {
    // Asking malloc for 1 byte when size is 0 gives a non-null Data, while Size stays 0.
    FData = static_cast<char*>(std::malloc(size ? size : 1));
    if (!FData) throw std::bad_alloc();
    FMapped = false;
  }
  FSize = size;
}

void TBigBlock::Release() {
  if (!FData) return;
  if (FMapped)
    ::munmap(FData, FSize);
  else
    std::free(FData);
  FData = nullptr;
  FSize = 0;
  FMapped = false;
}
