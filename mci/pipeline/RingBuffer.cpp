/*
 * Moves bytes through the ring using two running totals: their difference is what is readable, and
 * each total modulo the capacity is a place in the storage. Each side advances its own total only
 * after copying, with a release that the other side's acquire in readable() pairs with.
 */
#include "mci/pipeline/RingBuffer.h"

#include <algorithm>
#include <cstring>

#include "mci/pipeline/ResidentPages.h"

namespace mci {

RingBuffer::RingBuffer(std::size_t capacity)
    : storage_(std::make_unique_for_overwrite<std::byte[]>(capacity)), capacity_(capacity) {}

void RingBuffer::populate() {
    populatePages(storage_.get(), capacity_);
}

std::size_t RingBuffer::readable() const {
    return written_.load(std::memory_order_acquire) - consumed_.load(std::memory_order_acquire);
}

std::size_t RingBuffer::write(const std::byte* data, std::size_t size) {
    const std::size_t count = std::min(size, writable());
    const std::size_t start = written_.load(std::memory_order_relaxed) % capacity();
    // A copy that passes the end of the storage is split: with capacity 10, start 8 and count 5, 2
    // bytes go to the end and 3 to the front.
    const std::size_t first = std::min(count, capacity() - start);
    std::memcpy(storage_.get() + start, data, first);
    std::memcpy(storage_.get(), data + first, count - first);
    // Must follow the copies, or the reader could take bytes not yet written.
    written_.fetch_add(count, std::memory_order_release);
    return count;
}

std::size_t RingBuffer::read(std::byte* data, std::size_t size) {
    const std::size_t count = std::min(size, readable());
    const std::size_t start = consumed_.load(std::memory_order_relaxed) % capacity();
    const std::size_t first = std::min(count, capacity() - start);
    std::memcpy(data, storage_.get() + start, first);
    std::memcpy(data + first, storage_.get(), count - first);
    // Frees the space only once the bytes are copied out, or the writer could overwrite them.
    consumed_.fetch_add(count, std::memory_order_release);
    return count;
}

void RingBuffer::clear() {
    consumed_.store(written_.load());
}

} // namespace mci
