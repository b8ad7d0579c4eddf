// libFuzzer target of the waveaudio device's open path: the input is written as a file with one of
// the extensions the WAV dialog plays, opened as the device opens it (libsndfile, then the
// device's own checks), and read through to its end (at most a million frames: a header may claim
// hours), with a seek back to its middle. A file that opens must have a format the output takes,
// and a read never gives more frames than asked. Built and run by run-wave-fuzz.sh.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "mci/waveaudio/SndfileSource.h"

namespace {

constexpr std::uint64_t readLimit = 1 << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const extensions[] = {".wav", ".flac", ".ogg", ".aiff", ".au", ".mp3"};
    // The first byte chooses the name's extension, as a person's file name does.
    const std::string path = fuzzFolder() + "/input" + (size > 0 ? extensions[data[0] % 6] : ".wav");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data) + (size > 0),
               static_cast<std::streamsize>(size > 0 ? size - 1 : 0));
    std::unique_ptr<mci::Source> source;
    if (mci::SndfileSource::open(path.c_str(), source) != 0)
        return 0;
    const mci::AudioFormat format = source->format();
    require(format.channels >= 1 && format.channels <= 8 && format.rate >= 1, "format");
    std::vector<std::byte> buffer(4096 * format.bytesPerFrame());
    std::uint64_t read = 0;
    while (read < readLimit) {
        const std::size_t got = source->read(buffer.data(), 4096);
        require(got <= 4096, "more frames than asked");
        if (got == 0)
            break;
        read += got;
    }
    if (source->seek(source->frameCount() / 2))
        source->read(buffer.data(), 16);
    return 0;
}
