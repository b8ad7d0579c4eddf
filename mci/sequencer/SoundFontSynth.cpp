#include "mci/sequencer/SoundFontSynth.h"

#include <sys/stat.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace mci {

namespace {

// Debian's alternatives point these at the best General MIDI SoundFont installed.
constexpr const char* systemSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/default-GM.sf3",
};

bool isFile(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// FluidSynth's own gain (0.2) leaves a General MIDI melody peaking near -30 dBFS, far below a
// CD. Ten times that puts a single melody line near -10 dBFS; the source's limiter keeps dense
// passages, which then go past full scale, below it.
constexpr double synthGain = 2.0;

// FluidSynth reports through its log, on stderr unless told otherwise; the players have no
// console, and every failure that matters comes back as a result code.
void quietLog(int, const char*, void*) {}

void routeFluidLog() {
    static std::once_flag routed;
    std::call_once(routed, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, quietLog, nullptr);
    });
}

MCIERROR createSynth(const std::string& soundFont, int rate, std::unique_ptr<SoundFontSynth>& created) {
    auto synth = std::make_unique<SoundFontSynth>();
    synth->soundFont = soundFont;
    synth->rate = rate;
    synth->settings = new_fluid_settings();
    if (synth->settings == nullptr)
        return MCIERR_BAD_SOUNDFONT;
    fluid_settings_setnum(synth->settings, "synth.sample-rate", rate);
    fluid_settings_setnum(synth->settings, "synth.gain", synthGain);
    fluid_settings_setint(synth->settings, "synth.cpu-cores", 1);
    // One thread at a time uses a synthesizer (the stream hands it from the controlling thread
    // to its feeder and back), so FluidSynth's own lock around every call is not needed.
    fluid_settings_setint(synth->settings, "synth.threadsafe-api", 0);
    synth->synth = new_fluid_synth(synth->settings);
    if (synth->synth == nullptr || fluid_synth_sfload(synth->synth, soundFont.c_str(), 1) == FLUID_FAILED)
        return MCIERR_BAD_SOUNDFONT;
    created = std::move(synth);
    return 0;
}

// The synthesizers given back, ready for the next device.
class SynthPool {
  public:
    std::unique_ptr<SoundFontSynth> take(const std::string& soundFont, int rate) {
        std::lock_guard lock(mutex_);
        for (auto it = idle_.begin(); it != idle_.end(); ++it) {
            if ((*it)->soundFont == soundFont && (*it)->rate == rate) {
                std::unique_ptr<SoundFontSynth> synth = std::move(*it);
                idle_.erase(it);
                return synth;
            }
        }
        return nullptr;
    }

    void giveBack(SoundFontSynth* synth) {
        fluid_synth_system_reset(synth->synth);
        std::lock_guard lock(mutex_);
        idle_.emplace_back(synth);
    }

  private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<SoundFontSynth>> idle_;
};

// Kept for the life of the process, like the SoundFonts loaded into it.
SynthPool& pool() {
    static SynthPool* const thePool = new SynthPool;
    return *thePool;
}

} // namespace

std::string findSoundFont() {
    if (const char* chosen = std::getenv("MCI_SOUNDFONT"); chosen != nullptr && *chosen != '\0')
        return isFile(chosen) ? chosen : "";
    for (const char* path : systemSoundFonts)
        if (isFile(path))
            return path;
    return "";
}

SoundFontSynth::~SoundFontSynth() {
    if (synth != nullptr)
        delete_fluid_synth(synth);
    if (settings != nullptr)
        delete_fluid_settings(settings);
}

void GiveBackSynth::operator()(SoundFontSynth* synth) const {
    pool().giveBack(synth);
}

MCIERROR PendingSynth::start(int rate, PendingSynth& pending) {
    routeFluidLog();
    const std::string soundFont = findSoundFont();
    if (soundFont.empty())
        return MCIERR_NO_SOUNDFONT;
    std::unique_ptr<SoundFontSynth> idle = pool().take(soundFont, rate);
    const auto launch = idle ? std::launch::deferred : std::launch::async;
    pending.making_ = std::async(launch, [soundFont, rate, synth = std::move(idle)]() mutable {
        MCIERROR error = synth ? 0 : createSynth(soundFont, rate, synth);
        return std::pair<MCIERROR, SynthLease>(error, SynthLease(error == 0 ? synth.release() : nullptr));
    });
    return 0;
}

MCIERROR PendingSynth::take(SynthLease& lease) {
    if (!making_.valid())
        return MCIERR_BAD_SOUNDFONT;
    auto [error, synth] = making_.get();
    lease = std::move(synth);
    return error;
}

} // namespace mci
