// A CD drive stand-in at the system-call boundary, preloaded (LD_PRELOAD) into a test or a player:
// one device path (DRIVESTANDIN_DEVICE, such as /dev/sr-test0) is a CD drive whose disc is a raw
// image of audio sectors and whose behaviour a scenario file (DRIVESTANDIN_SCENARIO) describes. It
// answers what libcdio, paranoia and the media layer send a Linux drive: stat() of the node (a block
// device), open() and close() of it, the CD-ROM ioctls and the MMC commands that come through
// CDROM_SEND_PACKET. Every other path and descriptor goes to the system as usual. What it cannot
// answer it logs to standard error (DRIVESTANDIN_LOG=1), so that what a library sends is found out,
// not guessed.
//
// Scenario lines (times in milliseconds from the first look at the device):
//   image PATH              the disc: raw 2,352-byte audio sectors, 44.1 kHz 16-bit stereo
//   tracks LSN...           where each track starts (the first at 0); the lead-out is the image's end
//   title TEXT / performer TEXT       the disc's CD-TEXT; `track N title TEXT` for a track's
//   spinup MS               a disc put in reads as not ready this long; commands wait for it
//   tray open               the tray starts open (else closed with the disc in)
//   out AT / in AT          the disc taken out / put back at that time
//   scratch LSN TIMES       the sector fails TIMES reads, then reads; `scratch LSN always`: never reads
//   unplug AT               the drive is gone from then on: the node missing, ENODEV on a descriptor
//   noinfo                  the drive cannot tell its status (CDS_NO_INFO)
//
// It also makes a disk's read errors: DRIVESTANDIN_FAULTY_FILE names a file (a disc image's .bin)
// whose reads with pread() fail with EIO where DRIVESTANDIN_FAULTY_SECTORS says, as "SECTOR:TIMES"
// words (TIMES a count, or "always"), counting 2,352-byte sectors from the file's start.
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <scsi/sg.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t sectorBytes = 2352;
constexpr long always = -1;

template <class Function> Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// A set of descriptors that takes no lock, so that close() stays safe in a child forked while
// another thread held one of the stand-in's locks (libdbus forks and closes every descriptor).
// Descriptors past its size are never the stand-in's: it reports them and does not take them.
class Descriptors {
  public:
    bool insert(int fd) {
        std::atomic<bool>* flag = flagOf(fd);
        if (flag != nullptr)
            flag->store(true, std::memory_order_release);
        return flag != nullptr;
    }
    void erase(int fd) {
        if (std::atomic<bool>* flag = flagOf(fd))
            flag->store(false, std::memory_order_release);
    }
    bool contains(int fd) {
        const std::atomic<bool>* flag = flagOf(fd);
        return flag != nullptr && flag->load(std::memory_order_acquire);
    }

  private:
    std::atomic<bool>* flagOf(int fd) {
        return fd >= 0 && static_cast<std::size_t>(fd) < flags_.size() ? &flags_[static_cast<std::size_t>(fd)]
                                                                       : nullptr;
    }
    std::array<std::atomic<bool>, 4096> flags_{};
};

struct Scenario {
    std::string image;
    std::vector<long> tracks{0};
    std::string title, performer;
    std::map<int, std::string> trackTitles;
    long spinupMs = 0;
    bool trayOpen = false;
    std::vector<std::pair<long, bool>> discEvents; // time, disc in
    std::map<long, long> scratches;                // sector, reads that fail (always: -1)
    long unplugAt = -1;
    bool noInfo = false;
};

Scenario readScenario(const char* path) {
    Scenario scenario;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        const auto rest = [&] {
            std::string text;
            std::getline(words >> std::ws, text);
            return text;
        };
        if (key == "image") {
            scenario.image = rest();
        } else if (key == "tracks") {
            scenario.tracks.clear();
            for (long start; words >> start;)
                scenario.tracks.push_back(start);
        } else if (key == "title") {
            scenario.title = rest();
        } else if (key == "performer") {
            scenario.performer = rest();
        } else if (key == "track") {
            int number = 0;
            std::string what;
            words >> number >> what;
            scenario.trackTitles[number] = rest();
        } else if (key == "spinup") {
            words >> scenario.spinupMs;
        } else if (key == "tray") {
            scenario.trayOpen = rest() == "open";
        } else if (key == "out" || key == "in") {
            long at = 0;
            words >> at;
            scenario.discEvents.push_back({at, key == "in"});
        } else if (key == "scratch") {
            long sector = 0;
            std::string times;
            words >> sector >> times;
            scenario.scratches[sector] = times == "always" ? always : std::atol(times.c_str());
        } else if (key == "unplug") {
            words >> scenario.unplugAt;
        } else if (key == "noinfo") {
            scenario.noInfo = true;
        }
    }
    return scenario;
}

void log(const char* format, ...) {
    static const bool wanted = std::getenv("DRIVESTANDIN_LOG") != nullptr;
    if (!wanted)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::fprintf(stderr, "drivestandin: ");
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    va_end(arguments);
}

// The drive: its scenario, its tray and disc over time, and its descriptors.
class Drive {
  public:
    static Drive& instance() {
        static Drive* const drive = new Drive; // reachable from any thread until the process ends
        return *drive;
    }

    // The device path is looked up each time: a test may name it after the process started.
    static bool isDevice(const char* path) {
        const char* device = std::getenv("DRIVESTANDIN_DEVICE");
        return path != nullptr && device != nullptr && *device != '\0' && std::strcmp(device, path) == 0;
    }
    std::mutex mutex;
    Descriptors descriptors;

    // Under the mutex.
    // A new scenario (another file, or the file written anew) starts the drive over.
    void start() {
        const char* path = std::getenv("DRIVESTANDIN_SCENARIO");
        std::string text;
        if (path != nullptr) {
            std::ifstream in(path);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const std::string now = (path ? path : "") + std::string("\n") + text;
        if (started_ && now == scenarioText_)
            return;
        started_ = true;
        scenarioText_ = now;
        scenario_ = path ? readScenario(path) : Scenario{};
        t0_ = Clock::now();
        trayOpen_ = scenario_.trayOpen;
        failures_ = scenario_.scratches;
        discSince_ = 0;
        lastDiscIn_ = discIn();
        changed_ = true;
    }
    long now() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0_).count();
    }
    bool unplugged() const { return scenario_.unplugAt >= 0 && now() >= scenario_.unplugAt; }
    bool discIn() const {
        bool in = true;
        for (const auto& [at, put] : scenario_.discEvents)
            if (now() >= at)
                in = put;
        return in && !trayOpen_;
    }
    // Whether the disc is in and has spun up; notes a disc newly in.
    bool follow() {
        const bool in = discIn();
        if (in != lastDiscIn_) {
            lastDiscIn_ = in;
            changed_ = true;
            discSince_ = now();
        }
        return in;
    }
    long spinLeft() const { return std::max(0L, discSince_ + scenario_.spinupMs - now()); }
    const Scenario& scenario() const { return scenario_; }
    void setTray(bool open) {
        trayOpen_ = open;
        follow();
    }
    bool takeChanged() { return std::exchange(changed_, false); }
    bool trayOpen() const { return trayOpen_; }
    long sectors() const {
        struct stat info {};
        return ::stat(scenario_.image.c_str(), &info) == 0 ? static_cast<long>(info.st_size / sectorBytes)
                                                           : 0;
    }
    // -1: the sector does not read (this time).
    bool readSector(long sector, unsigned char* out) {
        auto scratch = failures_.find(sector);
        if (scratch != failures_.end() && scratch->second != 0) {
            if (scratch->second > 0)
                --scratch->second;
            return false;
        }
        std::FILE* file = std::fopen(scenario_.image.c_str(), "rb");
        bool read = file && std::fseek(file, sector * static_cast<long>(sectorBytes), SEEK_SET) == 0 &&
                    std::fread(out, 1, sectorBytes, file) == sectorBytes;
        if (file)
            std::fclose(file);
        return read;
    }

  private:
    Drive() = default;

    std::string scenarioText_;
    bool started_ = false;
    Scenario scenario_;
    Clock::time_point t0_;
    bool trayOpen_ = false, lastDiscIn_ = false, changed_ = false;
    long discSince_ = 0;
    std::map<long, long> failures_;
};

// The node as the system would show it: a block device.
int fakeStat(struct stat* info) {
    Drive& drive = Drive::instance();
    std::lock_guard lock(drive.mutex);
    drive.start();
    if (drive.unplugged()) {
        errno = ENOENT;
        return -1;
    }
    std::memset(info, 0, sizeof *info);
    info->st_mode = S_IFBLK | 0660;
    info->st_rdev = makedev(11, 0);
    return 0;
}

int openDevice(int flags) {
    Drive& drive = Drive::instance();
    {
        std::lock_guard lock(drive.mutex);
        drive.start();
        if (drive.unplugged()) {
            errno = ENOENT;
            return -1;
        }
    }
    // A blocking open waits for the disc, as the kernel's does.
    if (!(flags & O_NONBLOCK))
        for (;;) {
            long left = 0;
            {
                std::lock_guard lock(drive.mutex);
                if (!drive.follow()) {
                    errno = ENOMEDIUM;
                    return -1;
                }
                left = drive.spinLeft();
            }
            if (left == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(left));
        }
    const int fd = real<int (*)(const char*, int, ...)>("open")("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && !drive.descriptors.insert(fd)) {
        log("descriptor %d is past the stand-in's table", fd);
        real<int (*)(int)>("close")(fd);
        errno = EMFILE;
        return -1;
    }
    return fd;
}

bool isOurs(int fd) {
    return Drive::instance().descriptors.contains(fd);
}

void toMsf(long lba, cdrom_msf0& msf) {
    lba += 150;
    msf.minute = static_cast<unsigned char>(lba / (60 * 75));
    msf.second = static_cast<unsigned char>(lba / 75 % 60);
    msf.frame = static_cast<unsigned char>(lba % 75);
}

int fail(int error) {
    errno = error;
    return -1;
}

// Commands wait while the disc spins up, as a real drive's do; no disc is ENOMEDIUM.
int waitForDisc() {
    Drive& drive = Drive::instance();
    for (;;) {
        long left = 0;
        {
            std::lock_guard lock(drive.mutex);
            if (drive.unplugged())
                return ENODEV;
            if (!drive.follow())
                return ENOMEDIUM;
            left = drive.spinLeft();
        }
        if (left == 0)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 50L)));
    }
}

// CD-TEXT as READ TOC format 5 gives it: packs of 18 bytes (type, track, sequence, character
// position, 12 bytes of text, CRC), titles then performers, then the three size packs.
std::vector<unsigned char> cdText(const Scenario& scenario) {
    const int tracks = static_cast<int>(scenario.tracks.size());
    std::vector<std::vector<unsigned char>> packs;
    int counts[2] = {0, 0};
    for (int kind = 0; kind < 2; ++kind) {
        std::vector<std::pair<int, std::string>> texts{{0, kind == 0 ? scenario.title : scenario.performer}};
        for (int track = 1; track <= tracks; ++track) {
            const auto found = scenario.trackTitles.find(track);
            texts.push_back({track, kind == 0 && found != scenario.trackTitles.end() ? found->second : ""});
        }
        std::string stream;
        std::vector<std::pair<int, int>> owner; // track and position of each byte
        for (const auto& [track, text] : texts) {
            for (std::size_t i = 0; i <= text.size(); ++i)
                owner.push_back({track, static_cast<int>(i)});
            stream += text + '\0';
        }
        for (std::size_t at = 0; at < stream.size(); at += 12) {
            std::vector<unsigned char> pack(18, 0);
            pack[0] = static_cast<unsigned char>(0x80 + kind);
            pack[1] = static_cast<unsigned char>(owner[at].first);
            pack[3] = static_cast<unsigned char>(std::min(owner[at].second, 15));
            for (std::size_t i = 0; i < 12 && at + i < stream.size(); ++i)
                pack[4 + i] = static_cast<unsigned char>(stream[at + i]);
            packs.push_back(pack);
            ++counts[kind];
        }
    }
    const int total = static_cast<int>(packs.size()) + 3;
    unsigned char size[36] = {};
    size[0] = 0x00; // ISO-8859-1
    size[1] = 1;
    size[2] = static_cast<unsigned char>(tracks);
    size[4] = static_cast<unsigned char>(counts[0]);
    size[5] = static_cast<unsigned char>(counts[1]);
    size[4 + 15] = 3;
    size[4 + 16] = static_cast<unsigned char>(total - 1);
    size[28] = 0x09; // English
    for (int i = 0; i < 3; ++i) {
        std::vector<unsigned char> pack(18, 0);
        pack[0] = 0x8F;
        pack[1] = static_cast<unsigned char>(i);
        std::memcpy(&pack[4], size + 12 * i, 12);
        packs.push_back(pack);
    }
    std::vector<unsigned char> answer{0, 0, 0, 0};
    for (std::size_t i = 0; i < packs.size(); ++i) {
        packs[i][2] = static_cast<unsigned char>(i);
        unsigned crc = 0;
        for (int b = 0; b < 16; ++b) {
            crc ^= static_cast<unsigned>(packs[i][b]) << 8;
            for (int k = 0; k < 8; ++k)
                crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
        }
        crc = ~crc & 0xFFFF;
        packs[i][16] = static_cast<unsigned char>(crc >> 8);
        packs[i][17] = static_cast<unsigned char>(crc);
        answer.insert(answer.end(), packs[i].begin(), packs[i].end());
    }
    const std::size_t length = answer.size() - 2;
    answer[0] = static_cast<unsigned char>(length >> 8);
    answer[1] = static_cast<unsigned char>(length);
    return answer;
}

// An MMC command's failure as the drive reports it: check condition with sense data.
int senseFailure(cdrom_generic_command& command, int key, int asc, int ascq, int error) {
    command.stat = 2; // CHECK CONDITION
    if (command.sense != nullptr) {
        auto* sense = reinterpret_cast<unsigned char*>(command.sense);
        std::memset(sense, 0, sizeof(request_sense));
        sense[0] = 0x70;
        sense[2] = static_cast<unsigned char>(key);
        sense[7] = 10;
        sense[12] = static_cast<unsigned char>(asc);
        sense[13] = static_cast<unsigned char>(ascq);
    }
    return fail(error);
}

int packet(cdrom_generic_command& command) {
    const unsigned char* cdb = command.cmd;
    Drive& drive = Drive::instance();
    if (int error = cdb[0] == 0x12 ? 0 : waitForDisc())
        return error == ENOMEDIUM ? senseFailure(command, 0x02, 0x3A, 0x00, EIO) : fail(error);
    std::lock_guard lock(drive.mutex);
    command.stat = 0;
    switch (cdb[0]) {
    case 0x00: // TEST UNIT READY
        return 0;
    case 0x12: { // INQUIRY: a CD drive
        unsigned char inquiry[36] = {0x05, 0x80, 0x00, 0x32, 31};
        std::memcpy(inquiry + 8, "STANDIN CD-ROM DRIVE    1.0 ", 28);
        std::memset(command.buffer, 0, command.buflen);
        std::memcpy(command.buffer, inquiry, std::min<std::size_t>(sizeof inquiry, command.buflen));
        return 0;
    }
    case 0xBE: { // READ CD
        const long lba = (long{cdb[2]} << 24) | (long{cdb[3]} << 16) | (long{cdb[4]} << 8) | cdb[5];
        const long count = (long{cdb[6]} << 16) | (long{cdb[7]} << 8) | cdb[8];
        if (lba < 0 || lba + count > drive.sectors())
            return senseFailure(command, 0x05, 0x21, 0x00, EIO); // logical block out of range
        for (long i = 0; i < count; ++i)
            if (static_cast<std::size_t>(i + 1) * sectorBytes > command.buflen ||
                !drive.readSector(lba + i, command.buffer + i * sectorBytes))
                return senseFailure(command, 0x03, 0x11, 0x05, EIO); // unrecovered read error
        return 0;
    }
    case 0x43: { // READ TOC/PMA/ATIP
        if ((cdb[2] & 0x0F) != 5 || drive.scenario().title.empty())
            return senseFailure(command, 0x05, 0x24, 0x00, EIO); // invalid field: no CD-TEXT
        const std::vector<unsigned char> text = cdText(drive.scenario());
        std::memset(command.buffer, 0, command.buflen);
        std::memcpy(command.buffer, text.data(), std::min<std::size_t>(text.size(), command.buflen));
        return 0;
    }
    }
    log("MMC command 0x%02x not answered", cdb[0]);
    return senseFailure(command, 0x05, 0x20, 0x00, EIO); // invalid command operation code
}

int control(int fd, unsigned long request, void* argument) {
    Drive& drive = Drive::instance();
    if (request == CDROM_SEND_PACKET)
        return packet(*static_cast<cdrom_generic_command*>(argument));
    const auto waited = [&]() { return waitForDisc(); };
    switch (request) {
    case CDROM_GET_CAPABILITY: {
        std::lock_guard lock(drive.mutex);
        return drive.unplugged()
                   ? fail(ENODEV)
                   : CDC_CLOSE_TRAY | CDC_OPEN_TRAY | CDC_LOCK | CDC_SELECT_SPEED | CDC_MEDIA_CHANGED |
                         CDC_PLAY_AUDIO | CDC_DRIVE_STATUS | CDC_GENERIC_PACKET;
    }
    case CDROM_DRIVE_STATUS: {
        std::lock_guard lock(drive.mutex);
        if (drive.unplugged())
            return fail(ENODEV);
        if (drive.scenario().noInfo)
            return CDS_NO_INFO;
        if (!drive.follow())
            return drive.trayOpen() ? CDS_TRAY_OPEN : CDS_NO_DISC;
        return drive.spinLeft() > 0 ? CDS_DRIVE_NOT_READY : CDS_DISC_OK;
    }
    case CDROM_DISC_STATUS: {
        std::lock_guard lock(drive.mutex);
        return drive.unplugged() ? fail(ENODEV) : drive.follow() ? CDS_AUDIO : CDS_NO_DISC;
    }
    case CDROM_MEDIA_CHANGED: {
        std::lock_guard lock(drive.mutex);
        drive.follow();
        return drive.unplugged() ? fail(ENODEV) : drive.takeChanged() ? 1 : 0;
    }
    case CDROMEJECT:
    case CDROMCLOSETRAY: {
        std::lock_guard lock(drive.mutex);
        if (drive.unplugged())
            return fail(ENODEV);
        drive.setTray(request == CDROMEJECT);
        return 0;
    }
    case CDROMREADTOCHDR: {
        if (int error = waited())
            return fail(error);
        std::lock_guard lock(drive.mutex);
        auto* header = static_cast<cdrom_tochdr*>(argument);
        header->cdth_trk0 = 1;
        header->cdth_trk1 = static_cast<unsigned char>(drive.scenario().tracks.size());
        return 0;
    }
    case CDROMREADTOCENTRY: {
        if (int error = waited())
            return fail(error);
        std::lock_guard lock(drive.mutex);
        auto* entry = static_cast<cdrom_tocentry*>(argument);
        const auto& tracks = drive.scenario().tracks;
        long lba = 0;
        if (entry->cdte_track == CDROM_LEADOUT)
            lba = drive.sectors();
        else if (entry->cdte_track >= 1 && entry->cdte_track <= tracks.size())
            lba = tracks[entry->cdte_track - 1];
        else
            return fail(EINVAL);
        entry->cdte_adr = 1;
        entry->cdte_ctrl = 0; // audio
        entry->cdte_datamode = 0;
        if (entry->cdte_format == CDROM_MSF)
            toMsf(lba, entry->cdte_addr.msf);
        else
            entry->cdte_addr.lba = static_cast<int>(lba);
        return 0;
    }
    case CDROMMULTISESSION: {
        if (int error = waited())
            return fail(error);
        auto* session = static_cast<cdrom_multisession*>(argument);
        session->xa_flag = 0;
        if (session->addr_format == CDROM_MSF)
            toMsf(0, session->addr.msf);
        else
            session->addr.lba = 0;
        return 0;
    }
    case CDROMREADAUDIO: {
        if (int error = waited())
            return fail(error);
        std::lock_guard lock(drive.mutex);
        auto* read = static_cast<cdrom_read_audio*>(argument);
        long lba = read->addr.lba;
        if (read->addr_format == CDROM_MSF)
            lba = (read->addr.msf.minute * 60L + read->addr.msf.second) * 75 + read->addr.msf.frame - 150;
        for (int i = 0; i < read->nframes; ++i)
            if (!drive.readSector(lba + i, read->buf + i * sectorBytes))
                return fail(EIO);
        return 0;
    }
    case CDROM_SELECT_SPEED:
    case CDROM_LOCKDOOR:
        return 0;
    }
    log("ioctl 0x%lx not answered", request);
    (void)fd;
    return fail(EINVAL);
}

// The faulty file's descriptors and how often each of its bad sectors still fails.
struct FaultyFile {
    std::mutex mutex;
    Descriptors descriptors;
    std::map<long, long> failures;
    bool read = false;

    static FaultyFile& instance() {
        static FaultyFile* const file = new FaultyFile;
        return *file;
    }
    static bool named(const char* path) {
        const char* faulty = std::getenv("DRIVESTANDIN_FAULTY_FILE");
        return path != nullptr && faulty != nullptr && std::strcmp(faulty, path) == 0;
    }
    void opened(int fd) {
        if (!descriptors.insert(fd))
            log("descriptor %d is past the stand-in's table: its sectors read well", fd);
        std::lock_guard lock(mutex);
        if (read)
            return;
        read = true;
        std::istringstream words(
            std::getenv("DRIVESTANDIN_FAULTY_SECTORS") ? std::getenv("DRIVESTANDIN_FAULTY_SECTORS") : "");
        for (std::string word; words >> word;) {
            const std::size_t colon = word.find(':');
            const std::string times = colon == std::string::npos ? "always" : word.substr(colon + 1);
            failures[std::atol(word.c_str())] = times == "always" ? always : std::atol(times.c_str());
        }
    }
    // Whether a read of `bytes` at `offset` meets a sector that fails this time.
    bool fails(int fd, std::size_t bytes, off_t offset) {
        if (!descriptors.contains(fd))
            return false;
        std::lock_guard lock(mutex);
        for (auto& [sector, left] : failures) {
            const off_t start = static_cast<off_t>(sector * static_cast<long>(sectorBytes));
            if (left != 0 && start < offset + static_cast<off_t>(bytes) &&
                offset < start + static_cast<off_t>(sectorBytes)) {
                if (left > 0)
                    --left;
                return true;
            }
        }
        return false;
    }
};

int openedFile(const char* path, int fd) {
    if (fd >= 0 && FaultyFile::named(path))
        FaultyFile::instance().opened(fd);
    return fd;
}

// open and open64 (name), openat and openat64 (with a directory): the device, or the system's file.
int openPath(const char* name, const char* path, int flags, mode_t mode) {
    if (Drive::isDevice(path))
        return openDevice(flags);
    return openedFile(path, real<int (*)(const char*, int, ...)>(name)(path, flags, mode));
}

int openAt(int directory, const char* path, int flags, mode_t mode, const char* name) {
    if (Drive::isDevice(path))
        return openDevice(flags);
    return openedFile(path, real<int (*)(int, const char*, int, ...)>(name)(directory, path, flags, mode));
}

// The stat family: the device's node, or the system's answer. struct stat and stat64 are one
// layout on the machines this runs on.
static_assert(sizeof(struct stat) == sizeof(struct stat64), "stat64 is not stat here");
template <class Info> int statPath(const char* name, const char* path, Info* info) {
    if (Drive::isDevice(path))
        return fakeStat(reinterpret_cast<struct stat*>(info));
    return real<int (*)(const char*, Info*)>(name)(path, info);
}

template <class Info> int statDescriptor(const char* name, int fd, Info* info) {
    if (isOurs(fd))
        return fakeStat(reinterpret_cast<struct stat*>(info));
    return real<int (*)(int, Info*)>(name)(fd, info);
}

mode_t modeOf(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openPath("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openPath("open64", path, flags, mode);
}

int openat(int directory, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAt(directory, path, flags, mode, "openat");
}

int openat64(int directory, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAt(directory, path, flags, mode, "openat64");
}

int __open_2(const char* path, int flags) {
    return open(path, flags);
}

int __open64_2(const char* path, int flags) {
    return open64(path, flags);
}

ssize_t pread(int fd, void* buffer, size_t bytes, off_t offset) {
    if (FaultyFile::instance().fails(fd, bytes, offset))
        return fail(EIO);
    return real<ssize_t (*)(int, void*, size_t, off_t)>("pread")(fd, buffer, bytes, offset);
}

ssize_t pread64(int fd, void* buffer, size_t bytes, off64_t offset) {
    if (FaultyFile::instance().fails(fd, bytes, offset))
        return fail(EIO);
    return real<ssize_t (*)(int, void*, size_t, off64_t)>("pread64")(fd, buffer, bytes, offset);
}

int close(int fd) {
    Drive::instance().descriptors.erase(fd);
    FaultyFile::instance().descriptors.erase(fd);
    return real<int (*)(int)>("close")(fd);
}

int ioctl(int fd, unsigned long request, ...) {
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    if (!isOurs(fd))
        return real<int (*)(int, unsigned long, void*)>("ioctl")(fd, request, argument);
    {
        Drive& drive = Drive::instance();
        std::lock_guard lock(drive.mutex);
        if (drive.unplugged())
            return fail(ENODEV);
    }
    return control(fd, request, argument);
}

int stat(const char* path, struct stat* info) {
    return statPath("stat", path, info);
}

int stat64(const char* path, struct stat64* info) {
    return statPath("stat64", path, info);
}

int lstat(const char* path, struct stat* info) {
    return statPath("lstat", path, info);
}

int lstat64(const char* path, struct stat64* info) {
    return statPath("lstat64", path, info);
}

int fstat(int fd, struct stat* info) {
    return statDescriptor("fstat", fd, info);
}

int fstat64(int fd, struct stat64* info) {
    return statDescriptor("fstat64", fd, info);
}

int fstatat(int directory, const char* path, struct stat* info, int flags) {
    if (Drive::isDevice(path))
        return fakeStat(info);
    return real<int (*)(int, const char*, struct stat*, int)>("fstatat")(directory, path, info, flags);
}

int fstatat64(int directory, const char* path, struct stat64* info, int flags) {
    if (Drive::isDevice(path))
        return fakeStat(reinterpret_cast<struct stat*>(info));
    return real<int (*)(int, const char*, struct stat64*, int)>("fstatat64")(directory, path, info, flags);
}

int access(const char* path, int mode) {
    if (Drive::isDevice(path)) {
        struct stat info {};
        return fakeStat(&info);
    }
    return real<int (*)(const char*, int)>("access")(path, mode);
}

} // extern "C"
