// The ring between the worker thread and the output callback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TestAudio.h"

#include "mci/pipeline/ResidentPages.h"
#include "mci/pipeline/RingBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

std::vector<std::byte> counting(std::size_t from, std::size_t count) {
    std::vector<std::byte> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::byte>((from + i) & 0xFF);
    return bytes;
}

TEST(RingBuffer, WritesStopWhenFullAndReadsWhenEmptyKeepingOrderAcrossTheWrap) {
    mci::RingBuffer ring(10);
    std::vector<std::byte> out(10);
    EXPECT_EQ(ring.write(counting(0, 7).data(), 7), 7u);
    EXPECT_EQ(ring.read(out.data(), 5), 5u);
    EXPECT_EQ(ring.write(counting(7, 12).data(), 12), 8u); // wraps; 4 bytes do not fit
    EXPECT_EQ(ring.writable(), 0u);
    EXPECT_EQ(ring.read(out.data(), 20), 10u);
    EXPECT_EQ(differenceBetween(out, counting(5, 10)), "");
    EXPECT_EQ(ring.read(out.data(), 1), 0u);
}

TEST(RingBuffer, ClearDropsWhatWasNotRead) {
    mci::RingBuffer ring(8);
    ring.write(counting(0, 6).data(), 6);
    ring.clear();
    EXPECT_EQ(ring.readable(), 0u);
    EXPECT_EQ(ring.writable(), 8u);
    ring.write(counting(50, 8).data(), 8);
    std::vector<std::byte> out(8);
    EXPECT_EQ(ring.read(out.data(), 8), 8u);
    EXPECT_EQ(differenceBetween(out, counting(50, 8)), "");
}

// Both sides give up after a deadline, so that a ring that loses or stalls bytes fails the test
// instead of hanging it.
TEST(RingBuffer, BytesPassBetweenTwoThreadsInOrder) {
    constexpr std::size_t total = 1 << 20;
    const std::vector<std::byte> sent = counting(0, total);
    std::vector<std::byte> received;
    mci::RingBuffer ring(1000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto inTime = [&] { return std::chrono::steady_clock::now() < deadline; };
    std::thread writer([&] {
        for (std::size_t at = 0; at < total && inTime();)
            at += ring.write(sent.data() + at, std::min<std::size_t>(333, total - at));
    });
    std::byte chunk[77];
    while (received.size() < total && inTime()) {
        const std::size_t got = ring.read(chunk, sizeof chunk);
        received.insert(received.end(), chunk, chunk + got);
    }
    writer.join();
    EXPECT_EQ(differenceBetween(received, sent), "");
}

// The pages a run is about to write are in place before it touches them: the whole pages inside the
// range, and none of the partial ones at its ends, which may belong to other memory.
TEST(ResidentPages, PutsInPlaceTheWholePagesOfARangeAndNoOthers) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t pages = 8;
    void* mapped = mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* base = static_cast<std::byte*>(mapped);
    const auto resident = [&] {
        std::vector<unsigned char> in(pages);
        EXPECT_EQ(mincore(mapped, pages * page, in.data()), 0);
        std::string map;
        for (const unsigned char p : in)
            map += (p & 1) ? 'R' : '.';
        return map;
    };
    ASSERT_EQ(resident(), "........") << "a fresh mapping has no page in place";
    mci::populatePages(base + page + 100, 5 * page); // from inside page 1 to inside page 6
    EXPECT_EQ(resident(), "..RRRR..");
    munmap(mapped, pages * page);
}

} // namespace
