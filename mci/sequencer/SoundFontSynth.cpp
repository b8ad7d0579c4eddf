#include "mci/sequencer/SoundFontSynth.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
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

// How long a new device waits for a synthesizer that a device closed a moment ago is giving back.
constexpr std::chrono::milliseconds givingBackPatience{250};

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
    // FluidSynth pins the SoundFont's samples in memory by default, for its own audio drivers, which
    // render in the sound card's period and would be heard stalling on a page brought back from
    // swap. The worker renders up to a second ahead of the output, which hides such a stall, and a
    // synthesizer is kept for the life of the process: pinned, a large SoundFont (FluidR3 is 140 MB)
    // would hold that much memory out of the system's reach while nothing plays.
    fluid_settings_setint(synth->settings, "synth.lock-memory", 0);
    synth->synth = new_fluid_synth(synth->settings);
    if (synth->synth == nullptr || fluid_synth_sfload(synth->synth, soundFont.c_str(), 1) == FLUID_FAILED)
        return MCIERR_BAD_SOUNDFONT;
    created = std::move(synth);
    return 0;
}

// The synthesizers given back, ready for the next device: one of each SoundFont and rate at most,
// so that memory does not grow with opens. A device closed just before another opens gives its
// synthesizer back on its transport's worker, a moment after the close: an open that finds none idle
// while some are out waits a little for it instead of loading the SoundFont again.
class SynthPool {
  public:
    // An idle synthesizer, waiting up to `patience` for one to come back while any is out; null
    // when none came.
    std::unique_ptr<SoundFontSynth> take(const std::string& soundFont, int rate,
                                         std::chrono::milliseconds patience) {
        std::unique_lock lock(mutex_);
        const auto idle = [&] {
            return std::find_if(idle_.begin(), idle_.end(), [&](const auto& synth) {
                return synth->soundFont == soundFont && synth->rate == rate;
            });
        };
        returned_.wait_for(lock, patience, [&] { return idle() != idle_.end() || out_ == 0; });
        const auto found = idle();
        if (found == idle_.end())
            return nullptr;
        std::unique_ptr<SoundFontSynth> synth = std::move(*found);
        idle_.erase(found);
        ++out_;
        return synth;
    }

    // A synthesizer being made for a device counts as out from the start: another device waits for
    // it to come back rather than loading the SoundFont beside it.
    void making() {
        std::lock_guard lock(mutex_);
        ++out_;
    }
    void notMade() {
        {
            std::lock_guard lock(mutex_);
            --out_;
        }
        returned_.notify_all();
    }

    void giveBack(SoundFontSynth* synth) {
        fluid_synth_system_reset(synth->synth);
        fluid_synth_all_sounds_off(synth->synth, -1);
        std::unique_ptr<SoundFontSynth> owned(synth), spare;
        {
            std::lock_guard lock(mutex_);
            --out_;
            const bool kept = std::any_of(idle_.begin(), idle_.end(), [&](const auto& idle) {
                return idle->soundFont == synth->soundFont && idle->rate == synth->rate;
            });
            (kept ? spare : idle_.emplace_back()) = std::move(owned);
        }
        returned_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<SoundFontSynth>> idle_;
    int out_ = 0; // synthesizers held by devices, or being made for one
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
    std::unique_ptr<SoundFontSynth> idle = pool().take(soundFont, rate, std::chrono::milliseconds(0));
    const auto launch = idle ? std::launch::deferred : std::launch::async;
    pending.making_ = std::async(launch, [soundFont, rate, synth = std::move(idle)]() mutable {
        if (!synth)
            synth = pool().take(soundFont, rate, givingBackPatience);
        MCIERROR error = 0;
        if (!synth) {
            pool().making();
            if ((error = createSynth(soundFont, rate, synth)) != 0)
                pool().notMade();
        }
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
