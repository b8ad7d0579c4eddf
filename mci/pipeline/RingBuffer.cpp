#include "mci/pipeline/RingBuffer.h"

#include <algorithm>
#include <cstring>

namespace mci {

RingBuffer::RingBuffer(std::size_t capacity) : storage_(capacity) {}

std::size_t RingBuffer::readable() const {
    return written_.load(std::memory_order_acquire) - consumed_.load(std::memory_order_acquire);
}

std::size_t RingBuffer::write(const std::byte* data, std::size_t size) {
    const std::size_t count = std::min(size, writable());
    const std::size_t start = written_.load(std::memory_order_relaxed) % capacity();
    const std::size_t first = std::min(count, capacity() - start);
    std::memcpy(storage_.data() + start, data, first);
    std::memcpy(storage_.data(), data + first, count - first);
    written_.fetch_add(count, std::memory_order_release);
    return count;
}

std::size_t RingBuffer::read(std::byte* data, std::size_t size) {
    const std::size_t count = std::min(size, readable());
    const std::size_t start = consumed_.load(std::memory_order_relaxed) % capacity();
    const std::size_t first = std::min(count, capacity() - start);
    std::memcpy(data, storage_.data() + start, first);
    std::memcpy(data + first, storage_.data(), count - first);
    consumed_.fetch_add(count, std::memory_order_release);
    return count;
}

void RingBuffer::clear() {
    consumed_.store(written_.load());
}

} // namespace mci
