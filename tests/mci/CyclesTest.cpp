// Open-play-stop-close cycles of each device leave nothing behind: no file descriptor,
// no thread and no memory grows after the first few cycles. Each device's worker (and the CD
// device's disc watch) ends on its own once the device has closed.
#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "DiscImage.h"
#include "MciFixture.h"
#include "MidiBuilder.h"

namespace {

std::size_t openDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// The resident memory in kB, from /proc.
std::size_t residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoul(line.substr(6));
    return 0;
}

struct Resources {
    std::size_t descriptors, threads, residentKb;
};

Resources resourcesNow() {
    return {openDescriptors(), threadCount(), residentKb()};
}

class CyclesTest : public MciTest {
  protected:
    // One cycle: open, play without waiting, stop, close; then the next once the closed device's
    // threads have ended, as the next open of a person's would come (a device's worker lets its
    // source and output go a moment after the close).
    void cycle(const std::string& element, const char* type, std::size_t threadsBefore) {
        ASSERT_EQ(type ? openType(type) : open(element), 0u);
        opened.clear();
        ASSERT_EQ(play(0), 0u);
        ASSERT_EQ(send(MCI_STOP), 0u);
        ASSERT_EQ(close(id), 0u);
        ASSERT_TRUE(waitUntil([&] { return threadCount() <= threadsBefore; }, 10))
            << "a closed device's thread goes on";
    }
    // Waits until the threads of the closed devices have ended, then takes the figures, with the
    // memory that the allocator keeps for reuse given back first: only what is still held counts.
    Resources settled(std::size_t threadsBefore) {
        waitUntil([&] { return threadCount() <= threadsBefore; }, 10);
        malloc_trim(0);
        return resourcesNow();
    }
};

TEST_F(CyclesTest, ManyCyclesOfEachDeviceLeaveNothingBehind) {
    const std::string wav = dir.file("tone.wav");
    writePatternWav(wav, 4410);
    const std::string midi = dir.file("tune.mid");
    const midibuild::Bytes bytes = midibuild::densePiece(1, 2);
    std::ofstream(midi, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string cue = dir.file("disc.cue");
    discimage::writeDiscImage(cue, {{75}, {75}});
    setenv("MCI_CDAUDIO_DEVICE", cue.c_str(), 1);

    // What resident memory may differ by between two settled points: the sequencer's pool keeps one
    // idle synthesizer (the SoundFont's samples and the effects' buffers, about 15 MB), which the
    // closing device's worker may or may not have given back when memory is read. A leak of a
    // synthesizer, or of anything, in some of the 150 cycles still shows.
    const struct {
        const char* name;
        std::string element;
        const char* type;
        std::size_t slackKb;
    } devices[] = {{"waveaudio", wav, nullptr, 4096},
                   {"sequencer", midi, nullptr, 4096 + 20 * 1024},
                   {"CDAudio", "", "CDAudio", 4096}};
    constexpr int warmUp = 10, cycles = 150;
    for (const auto& device : devices) {
        SCOPED_TRACE(device.name);
        const std::size_t threads = threadCount();
        for (int i = 0; i < warmUp; ++i)
            ASSERT_NO_FATAL_FAILURE(cycle(device.element, device.type, threads));
        const Resources before = settled(threads);
        for (int i = 0; i < cycles; ++i)
            ASSERT_NO_FATAL_FAILURE(cycle(device.element, device.type, threads));
        const Resources after = settled(threads);
        EXPECT_EQ(after.threads, before.threads) << "threads left running";
        EXPECT_EQ(after.descriptors, before.descriptors) << "file descriptors left open";
// The sanitizers hold memory of their own that grows with the cycles: ThreadSanitizer a history of
// every thread that ran, AddressSanitizer freed blocks in its quarantine (none grows with the
// quarantine turned off).
#if !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(after.residentKb, before.residentKb + device.slackKb)
            << "memory grew by " << after.residentKb - before.residentKb << " kB";
#endif
    }
    unsetenv("MCI_CDAUDIO_DEVICE");
}

} // namespace
