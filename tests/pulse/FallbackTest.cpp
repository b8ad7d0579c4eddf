// Without SDL_AUDIODRIVER and without a sound server that answers, the output falls back to SDL.
// SDL's own driver is chosen through its hint here (the disk driver, whose file the test reads),
// since setting the environment variable would choose SDL before libpulse is tried.
#include <SDL2/SDL.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <future>

#include "MciFixture.h"
#include "mci/output/pulse/PulseOutput.h"

namespace {

class FallbackTest : public MciTest {
  protected:
    void SetUp() override {
        MciTest::SetUp();
        unsetenv("SDL_AUDIODRIVER");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "disk");
    }
};

TEST_F(FallbackTest, WithoutASoundServerTheOutputIsSdls) {
    setenv("PULSE_SERVER", ("unix:" + dir.file("nobody-listens")).c_str(), 1);
    const std::string file = dir.file("pattern.wav");
    writePatternWav(file, 800);
    ASSERT_EQ(open(file), 0u);
    ASSERT_EQ(play(MCI_WAIT), 0u);
    EXPECT_EQ(differenceBetween(withoutSilence(output(), 4), patternBytes(0, 800)), "");
}

// A socket that takes connections and never answers on them.
class SilentServer {
  public:
    explicit SilentServer(const std::string& path) : socket_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        listening_ = bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     listen(socket_, 4) == 0;
    }
    ~SilentServer() { ::close(socket_); }
    bool listening() const { return listening_; }

  private:
    int socket_;
    bool listening_ = false;
};

TEST_F(FallbackTest, AServerThatDoesNotAnswerIsGivenUpOnWithinSeconds) {
    const std::string path = dir.file("silent.sock");
    SilentServer silent(path);
    ASSERT_TRUE(silent.listening());
    setenv("PULSE_SERVER", ("unix:" + path).c_str(), 1);
    mci::PulseOutput output;
    std::future<MCIERROR> acquired = std::async(std::launch::async, [&] {
        return output.acquire({44100, 2, mci::SampleType::Int16});
    });
    // libpulse itself would wait half a minute.
    ASSERT_EQ(acquired.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(acquired.get(), MCIERR_NO_AUDIO_OUTPUT);
}

} // namespace
