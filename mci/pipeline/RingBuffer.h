// A fixed-size byte ring between one writer thread and one reader thread, without locks: the
// writer only moves the write count and the reader only the read count. The audio callback reads
// from it, so reading never blocks.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace mci {

class RingBuffer {
  public:
    explicit RingBuffer(std::size_t capacity);

    std::size_t capacity() const { return capacity_; }
    std::size_t readable() const;
    std::size_t writable() const { return capacity() - readable(); }

    // Each copies as many bytes as fit (write) or are there (read), up to size; returns that count.
    std::size_t write(const std::byte* data, std::size_t size);
    std::size_t read(std::byte* data, std::size_t size);

    // Drops everything unread. Only while neither side is running.
    void clear();
    // Puts the storage's pages in place (ResidentPages.h), before a run first writes it.
    void populate();

  private:
    // Left uninitialised: a byte is read only after it was written, and the memory of a device
    // that never plays is never touched.
    std::unique_ptr<std::byte[]> storage_;
    std::size_t capacity_;
    std::atomic<std::size_t> written_{0};  // total bytes ever written
    std::atomic<std::size_t> consumed_{0}; // total bytes ever read
};

} // namespace mci
