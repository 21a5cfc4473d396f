// A file mapped read-only into memory. Only the pages read become resident, and they belong to
// the page cache, shared with every other program that has the file open: the fonts (1.4 MB) cost
// the game only the tables and glyphs it uses.
#pragma once

#include <cstddef>

namespace mb {

class MappedFile {
  public:
    MappedFile() = default;
    // Empty when the file cannot be opened, is empty or cannot be mapped.
    explicit MappedFile(const char* path);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* Data() const { return data_; }
    size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

  private:
    void Release();

    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace mb
