// Files that are enormous or claim to be: each opens or fails cleanly, in a moment and in bounded
// memory. The large ones are sparse, so the tests take no disk space.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>

#include "DiscImage.h"
#include "MciFixture.h"
#include "MidiBuilder.h"

namespace {

constexpr std::uint64_t fourGigabytes = 4ull << 30;

// Resident memory of this process, in kB.
long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string key; status >> key;) {
        long value = 0;
        if (key == "VmRSS:" && status >> value)
            return value;
    }
    return 0;
}

// Writes `head` and makes the file `size` bytes long without writing the rest (a sparse file).
void writeSparse(const std::string& path, const std::vector<std::byte>& head, std::uint64_t size) {
    writeFile(path, head);
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);
}

std::vector<std::byte> bytesOf(const midibuild::Bytes& bytes) {
    std::vector<std::byte> out(bytes.size());
    std::memcpy(out.data(), bytes.data(), bytes.size());
    return out;
}

// A 16-bit stereo 44.1 kHz WAV header whose data chunk claims `dataBytes`.
std::vector<std::byte> wavHeader(std::uint32_t dataBytes) {
    using namespace midibuild;
    const Bytes header = cat({text("RIFF"),
                              littleEndian32(dataBytes + 36),
                              text("WAVEfmt "),
                              littleEndian32(16),
                              {1, 0, 2, 0},
                              littleEndian32(44100),
                              littleEndian32(44100 * 4),
                              {4, 0, 16, 0},
                              text("data"),
                              littleEndian32(dataBytes)});
    return bytesOf(header);
}

struct HugeInput {
    const char* what;
    std::function<void(const TempDir&)> write;
    std::string element; // file name in the folder, or "" for the CD drive
    MCIERROR openError;  // for the CD drive: the error its status gives
};

class HugeInputsTest : public MciTest {};

TEST_F(HugeInputsTest, EachOpensOrFailsAtOnceInBoundedMemory) {
    using namespace midibuild;
    const HugeInput inputs[] = {
        {"a 4 GB WAV file, sparse",
         [](const TempDir& d) { writeSparse(d.file("huge.wav"), wavHeader(0xFFFFFFD0u), 0xFFFFFFD0u + 44); },
         "huge.wav", 0},
        {"a WAV whose data chunk claims 4 GB of a 1 kB file",
         [](const TempDir& d) {
             std::vector<std::byte> file = wavHeader(0xFFFFFFD0u);
             file.resize(file.size() + 1024, std::byte{0x11});
             writeFile(d.file("liar.wav"), file);
         },
         "liar.wav", 0},
        {"a MIDI header announcing 65,535 tracks, with one",
         [](const TempDir& d) {
             const Bytes notes = track({at(0, {0x90, 60, 100}), at(96, {0x80, 60, 0}), endOfTrack(0)});
             writeFile(d.file("many.mid"), bytesOf(cat({header(1, 65535, 96), notes})));
         },
         "many.mid", 0},
        {"a cue sheet over a 4 GB .bin, sparse: longer than any CD",
         [](const TempDir& d) {
             writeSparse(d.file("huge.bin"), {}, fourGigabytes);
             writeFile(d.file("huge.cue"),
                       bytesOf(text("FILE huge.bin BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n")));
         },
         "", MCIERR_CD_SHEET_FILE_UNREADABLE},
    };
    for (const HugeInput& input : inputs) {
        SCOPED_TRACE(input.what);
        TempDir folder;
        ASSERT_NO_FATAL_FAILURE(input.write(folder));
        const long memoryBefore = residentKb();
        const auto started = std::chrono::steady_clock::now();
        if (input.element.empty()) {
            setenv("MCI_CDAUDIO_DEVICE", folder.file("huge.cue").c_str(), 1);
            ASSERT_EQ(openType("CDAudio"), 0u);
            MCI_STATUS_PARMS tracks;
            tracks.dwItem = MCI_STATUS_NUMBER_OF_TRACKS;
            EXPECT_EQ(mciSendCommandA(id, MCI_STATUS, MCI_WAIT | MCI_STATUS_ITEM,
                                      reinterpret_cast<std::uintptr_t>(&tracks)),
                      input.openError);
            unsetenv("MCI_CDAUDIO_DEVICE");
        } else {
            ASSERT_EQ(open(folder.file(input.element)), input.openError);
            status(MCI_STATUS_LENGTH);
        }
        ASSERT_EQ(close(id), 0u);
        opened.clear();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "not at once";
        EXPECT_LT(residentKb() - memoryBefore, 64 * 1024) << "memory grew with the file's claim";
    }
}

} // namespace
