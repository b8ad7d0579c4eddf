#include "playercommon/MediaControls.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "playercommon/SdBus.h"
#include "vcl/Application.h"
#include "vcl/Controls.h"
#include "vcl/DescriptorWatch.h"
#include "vcl/Forms.h"
#include "vcl/UriList.h"

namespace {

// Called only once the library has been loaded.
const TSdBus& Bus() {
    return *TSdBus::Load();
}

constexpr const char* objectPath = "/org/mpris/MediaPlayer2";
constexpr const char* rootInterface = "org.mpris.MediaPlayer2";
constexpr const char* playerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* noTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
// What the controls show, compared at every change of the player model to tell what changed.
struct TShown {
    TRemotePlayback playback = TRemotePlayback::Stopped;
    bool canPlay = false, canPause = false, canGoNext = false, canGoPrevious = false;
    TNowPlaying now;
    double volume = 1.0;
};

const char* PlaybackText(TRemotePlayback playback) {
    switch (playback) {
    case TRemotePlayback::Playing:
        return "Playing";
    case TRemotePlayback::Paused:
        return "Paused";
    default:
        return "Stopped";
    }
}

// An a{sv} entry of Metadata.
template <class... Value>
int AppendEntry(sd_bus_message* reply, const char* key, const char* type, Value... value) {
    return Bus().message_append(reply, "{sv}", key, type, value...);
}

int AppendStrings(sd_bus_message* reply, const std::vector<std::string>& strings) {
    int r = Bus().message_open_container(reply, 'a', "s");
    for (std::size_t i = 0; r >= 0 && i < strings.size(); ++i)
        r = Bus().message_append(reply, "s", strings[i].c_str());
    return r < 0 ? r : Bus().message_close_container(reply);
}

} // namespace

class TMediaControls::Server {
  public:
    Server(sd_bus* bus, const std::string& name, const std::string& identity, TRemotePlayer& player);
    ~Server();
    bool Connected() const { return bus_ != nullptr && !lost_; }

  private:
    static sd_bus_vtable rootTable[];
    static sd_bus_vtable playerTable[];

    static int GetProperty(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply,
                           void* data, sd_bus_error*);
    static int Method(sd_bus_message* call, void* data, sd_bus_error* error);
    static int SetProperty(sd_bus*, const char*, const char*, const char* property, sd_bus_message* value,
                           void* data, sd_bus_error* error);
    static int NameAnswered(sd_bus_message* reply, void* data, sd_bus_error*);
    int OpenUri(sd_bus_message* call, sd_bus_error* error);

    int AppendProperty(const std::string& property, sd_bus_message* reply);
    int AppendMetadata(sd_bus_message* reply) const;
    TShown Read();
    void Run(const std::string& command);
    void Refresh(const TModelChange& change);
    void Serve();
    void WatchOutput();
    void Disconnect();

    sd_bus* bus_;
    const std::string program_, identity_; // program_: the bus name's last part, the desktop entry
    std::string busName_;
    TRemotePlayer& player_;
    std::vector<sd_bus_slot*> slots_;
    std::unique_ptr<TDescriptorWatch> watch_;
    TShown shown_;
    unsigned pieceSerial_ = 0; // counts the pieces shown, for their track ids
    bool lost_ = false;        // the bus ended the connection
    // Commands run as events of the loop, after their call is answered; a command still waiting
    // when the server goes runs nothing.
    std::shared_ptr<Server*> alive_ = std::make_shared<Server*>(this);
};

// SD_BUS_VTABLE_START, but for the reference to the library's table format, which is filled in
// once the library is loaded: the program does not link the library.
#define TABLE_START                                                                                          \
    {                                                                                                        \
        .type = _SD_BUS_VTABLE_START, .flags = 0, .x = {                                                     \
            .start = {.element_size = sizeof(sd_bus_vtable),                                                 \
                      .features = _SD_BUS_VTABLE_PARAM_NAMES,                                                \
                      .vtable_format_reference = nullptr}                                                    \
        }                                                                                                    \
    }
// Properties are read through one getter, by name.
#define READ_ONLY(name, type) SD_BUS_PROPERTY(name, type, GetProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST)
#define CHANGING(name, type) SD_BUS_PROPERTY(name, type, GetProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE)
#define WRITABLE(name, type)                                                                                 \
    SD_BUS_WRITABLE_PROPERTY(name, type, GetProperty, SetProperty, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE)

sd_bus_vtable TMediaControls::Server::rootTable[] = {
    TABLE_START,
    SD_BUS_METHOD("Raise", "", "", Method, 0),
    SD_BUS_METHOD("Quit", "", "", Method, 0),
    READ_ONLY("CanQuit", "b"),
    READ_ONLY("CanRaise", "b"),
    READ_ONLY("HasTrackList", "b"),
    READ_ONLY("Identity", "s"),
    READ_ONLY("DesktopEntry", "s"),
    READ_ONLY("SupportedUriSchemes", "as"),
    READ_ONLY("SupportedMimeTypes", "as"),
    SD_BUS_VTABLE_END,
};

sd_bus_vtable TMediaControls::Server::playerTable[] = {
    TABLE_START,
    SD_BUS_METHOD("Next", "", "", Method, 0),
    SD_BUS_METHOD("Previous", "", "", Method, 0),
    SD_BUS_METHOD("Pause", "", "", Method, 0),
    SD_BUS_METHOD("PlayPause", "", "", Method, 0),
    SD_BUS_METHOD("Stop", "", "", Method, 0),
    SD_BUS_METHOD("Play", "", "", Method, 0),
    SD_BUS_METHOD("Seek", "x", "", Method, 0),
    SD_BUS_METHOD("SetPosition", "ox", "", Method, 0),
    SD_BUS_METHOD("OpenUri", "s", "", Method, 0),
    SD_BUS_SIGNAL("Seeked", "x", 0),
    CHANGING("PlaybackStatus", "s"),
    CHANGING("Metadata", "a{sv}"),
    CHANGING("CanGoNext", "b"),
    CHANGING("CanGoPrevious", "b"),
    CHANGING("CanPlay", "b"),
    CHANGING("CanPause", "b"),
    WRITABLE("Rate", "d"),
    READ_ONLY("MinimumRate", "d"),
    READ_ONLY("MaximumRate", "d"),
    WRITABLE("Volume", "d"),
    SD_BUS_PROPERTY("Position", "x", GetProperty, 0, 0), // asked for; jumps are signalled by Seeked
    READ_ONLY("CanSeek", "b"),
    READ_ONLY("CanControl", "b"),
    SD_BUS_VTABLE_END,
};

#undef TABLE_START
#undef READ_ONLY
#undef CHANGING
#undef WRITABLE

TMediaControls::Server::Server(sd_bus* bus, const std::string& name, const std::string& identity,
                               TRemotePlayer& player)
    : bus_(bus), program_(name), identity_(identity), busName_("org.mpris.MediaPlayer2." + name),
      player_(player) {
    sd_bus_slot* root = nullptr;
    sd_bus_slot* transport = nullptr;
    sd_bus_slot* request = nullptr;
    rootTable[0].x.start.vtable_format_reference = Bus().objectVtableFormat;
    playerTable[0].x.start.vtable_format_reference = Bus().objectVtableFormat;
    Bus().add_object_vtable(bus_, &root, objectPath, rootInterface, rootTable, this);
    Bus().add_object_vtable(bus_, &transport, objectPath, playerInterface, playerTable, this);
    Bus().request_name_async(bus_, &request, busName_.c_str(), 0, NameAnswered, this);
    slots_ = {root, transport, request};
    shown_ = Read();
    player_.Model().OnChange = [this](const TModelChange& change) { Refresh(change); };
    watch_ = std::make_unique<TDescriptorWatch>(Bus().get_fd(bus_), [this] { Serve(); });
    WatchOutput();
}

TMediaControls::Server::~Server() {
    player_.Model().OnChange = nullptr;
    Disconnect();
}

// Ends the connection without waiting for the bus: the bus releases the name by itself.
void TMediaControls::Server::Disconnect() {
    if (!bus_)
        return;
    watch_.reset();
    for (sd_bus_slot* slot : slots_)
        Bus().slot_unref(slot);
    slots_.clear();
    Bus().close_unref(bus_);
    bus_ = nullptr;
}

// A second player of the same program takes a name of its own, as MPRIS names instances.
int TMediaControls::Server::NameAnswered(sd_bus_message* reply, void* data, sd_bus_error*) {
    auto* server = static_cast<Server*>(data);
    std::uint32_t answer = 0;
    if (Bus().message_is_method_error(reply, nullptr) || Bus().message_read(reply, "u", &answer) < 0)
        return 0;
    constexpr std::uint32_t primaryOwner = 1, alreadyOwner = 4;
    if (answer != primaryOwner && answer != alreadyOwner &&
        server->busName_.find(".instance") == std::string::npos) {
        server->busName_ += ".instance" + std::to_string(getpid());
        Bus().request_name_async(server->bus_, nullptr, server->busName_.c_str(), 0, nullptr, nullptr);
    }
    return 0;
}

int TMediaControls::Server::GetProperty(sd_bus*, const char*, const char*, const char* property,
                                        sd_bus_message* reply, void* data, sd_bus_error*) {
    try { // nothing may unwind through the bus library
        return static_cast<Server*>(data)->AppendProperty(property, reply);
    } catch (const std::exception&) {
        return -EIO;
    }
}

// Volume sets the program's output volume (kept between 0 and 1); Rate takes 1.0 only, as nothing
// plays faster or slower.
int TMediaControls::Server::SetProperty(sd_bus*, const char*, const char*, const char* property,
                                        sd_bus_message* value, void* data, sd_bus_error* error) {
    auto* server = static_cast<Server*>(data);
    double wanted = 0;
    if (Bus().message_read(value, "d", &wanted) < 0)
        return Bus().error_set(error, SD_BUS_ERROR_INVALID_ARGS, "A number is needed");
    if (std::string(property) == "Rate")
        return wanted == 1.0
                   ? 0
                   : Bus().error_set(error, SD_BUS_ERROR_NOT_SUPPORTED, "This player plays at 1.0 only");
    try { // nothing may unwind through the bus library
        server->player_.Model().SetVolume(wanted);
    } catch (const std::exception&) {
        return -EIO;
    }
    return 0;
}

int TMediaControls::Server::AppendProperty(const std::string& property, sd_bus_message* reply) {
    const auto boolean = [&](bool value) {
        return Bus().message_append(reply, "b", static_cast<int>(value));
    };
    if (property == "PlaybackStatus")
        return Bus().message_append(reply, "s", PlaybackText(shown_.playback));
    if (property == "Metadata")
        return AppendMetadata(reply);
    if (property == "CanGoNext")
        return boolean(shown_.canGoNext);
    if (property == "CanGoPrevious")
        return boolean(shown_.canGoPrevious);
    if (property == "CanPlay")
        return boolean(shown_.canPlay);
    if (property == "CanPause")
        return boolean(shown_.canPause);
    if (property == "Position")
        return Bus().message_append(reply, "x", static_cast<std::int64_t>(player_.Model().Position()));
    if (property == "Rate" || property == "MinimumRate" || property == "MaximumRate")
        return Bus().message_append(reply, "d", 1.0);
    if (property == "Volume")
        return Bus().message_append(reply, "d", shown_.volume);
    if (property == "Identity")
        return Bus().message_append(reply, "s", identity_.c_str());
    if (property == "DesktopEntry")
        return Bus().message_append(reply, "s", program_.c_str());
    if (property == "SupportedUriSchemes" || property == "SupportedMimeTypes") {
        const std::vector<std::string> types = player_.MimeTypes();
        const std::vector<std::string> schemes =
            types.empty() ? std::vector<std::string>{} : std::vector<std::string>{"file"};
        return AppendStrings(reply, property == "SupportedUriSchemes" ? schemes : types);
    }
    // CanQuit, CanRaise and CanControl are true; HasTrackList and CanSeek false.
    return boolean(property == "CanQuit" || property == "CanRaise" || property == "CanControl");
}

int TMediaControls::Server::AppendMetadata(sd_bus_message* reply) const {
    const TNowPlaying& now = shown_.now;
    int r = Bus().message_open_container(reply, 'a', "{sv}");
    const std::string trackId = "/org/tonequill/" + program_ + "/piece" + std::to_string(pieceSerial_);
    if (r >= 0)
        r = AppendEntry(reply, "mpris:trackid", "o", now.title.empty() ? noTrack : trackId.c_str());
    if (r >= 0 && !now.title.empty()) {
        r = AppendEntry(reply, "xesam:title", "s", now.title.c_str());
        if (r >= 0)
            r = AppendEntry(reply, "mpris:length", "x", static_cast<std::int64_t>(now.length));
        if (r >= 0 && !now.album.empty())
            r = AppendEntry(reply, "xesam:album", "s", now.album.c_str());
        if (r >= 0 && !now.artist.empty())
            r = AppendEntry(reply, "xesam:artist", "as", 1, now.artist.c_str());
        if (r >= 0 && !now.url.empty())
            r = AppendEntry(reply, "xesam:url", "s", now.url.c_str());
        if (r >= 0 && now.track > 0)
            r = AppendEntry(reply, "xesam:trackNumber", "i", now.track);
    }
    return r < 0 ? r : Bus().message_close_container(reply);
}

// Every method of both interfaces: the call is answered at once (unless it expects no answer), and
// what it asks for runs as an event of the loop, outside the bus's dispatch (a handler may open a
// message box).
int TMediaControls::Server::Method(sd_bus_message* call, void* data, sd_bus_error* error) {
    auto* server = static_cast<Server*>(data);
    const std::string command = Bus().message_get_member(call);
    if (command == "OpenUri")
        return server->OpenUri(call, error);
    if (command != "Seek" && command != "SetPosition") { // the player cannot seek: no effect
        std::weak_ptr<Server*> alive = server->alive_;
        Application->Post([alive, command] {
            if (const auto server = alive.lock())
                (*server)->Run(command);
        });
    }
    if (!Bus().message_get_expect_reply(call))
        return 1;
    return Bus().reply_method_return(call, "");
}

// A file:// address opens as a file handed over from outside the window, and the window comes to
// the front; other addresses, and a player that takes no files, are refused.
int TMediaControls::Server::OpenUri(sd_bus_message* call, sd_bus_error* error) {
    const char* uri = nullptr;
    if (Bus().message_read(call, "s", &uri) < 0 || uri == nullptr)
        return Bus().error_set(error, SD_BUS_ERROR_INVALID_ARGS, "OpenUri takes one address");
    const std::optional<std::string> file = FileOfUri(uri);
    if (player_.MimeTypes().empty() || !file)
        return Bus().error_set(error, SD_BUS_ERROR_NOT_SUPPORTED, "This player opens local files only");
    std::weak_ptr<Server*> alive = alive_;
    Application->Post([alive, path = *file] {
        if (const auto server = alive.lock()) {
            (*server)->player_.Run(TCommand::Raise);
            (*server)->player_.OpenFile(path);
        }
    });
    return Bus().message_get_expect_reply(call) ? Bus().reply_method_return(call, "") : 1;
}

// The methods of the player interface and Raise and Quit, by name.
void TMediaControls::Server::Run(const std::string& method) {
    static constexpr std::pair<const char*, TCommand> commands[] = {
        {"PlayPause", TCommand::PlayPause}, {"Play", TCommand::Play},   {"Pause", TCommand::Pause},
        {"Stop", TCommand::Stop},           {"Next", TCommand::Next},   {"Previous", TCommand::Previous},
        {"Quit", TCommand::Quit},           {"Raise", TCommand::Raise},
    };
    for (const auto& [name, command] : commands)
        if (method == name)
            return player_.Run(command);
}

TShown TMediaControls::Server::Read() {
    using TButton = TRemotePlayer::TButton;
    TShown shown;
    shown.playback = player_.Model().Playback();
    // CanPlay and CanPause tell whether the piece at hand can be played and paused at all, not
    // whether the button is enabled now: a playing piece can be played, a paused one paused, and
    // clients pass over a player whose CanPlay is false.
    shown.canPlay = player_.Enabled(TButton::Play) || player_.Enabled(TButton::Pause);
    shown.canPause = player_.Enabled(TButton::Pause) || shown.playback == TRemotePlayback::Paused;
    shown.canGoNext = player_.Enabled(TButton::Next);
    shown.canGoPrevious = player_.Enabled(TButton::Previous);
    shown.now = player_.Model().NowPlaying();
    shown.volume = player_.Model().Volume();
    return shown;
}

// Signals what changed: the model's state, piece and position jumps, and the buttons' states that
// go with them.
void TMediaControls::Server::Refresh(const TModelChange& change) {
    if (!bus_ || lost_)
        return;
    const TShown now = Read();
    std::vector<const char*> changed;
    const auto compare = [&](bool differs, const char* property) {
        if (differs)
            changed.push_back(property);
    };
    compare(now.playback != shown_.playback, "PlaybackStatus");
    compare(now.canPlay != shown_.canPlay, "CanPlay");
    compare(now.canPause != shown_.canPause, "CanPause");
    compare(now.canGoNext != shown_.canGoNext, "CanGoNext");
    compare(now.canGoPrevious != shown_.canGoPrevious, "CanGoPrevious");
    compare(now.volume != shown_.volume, "Volume");
    const bool newPiece = !(now.now == shown_.now);
    compare(newPiece, "Metadata");
    pieceSerial_ += newPiece;
    shown_ = now;
    if (!changed.empty()) {
        changed.push_back(nullptr);
        Bus().emit_properties_changed_strv(bus_, objectPath, playerInterface,
                                           const_cast<char**>(changed.data()));
    }
    if (change.seeked)
        Bus().emit_signal(bus_, objectPath, playerInterface, "Seeked", "x",
                          static_cast<std::int64_t>(player_.Model().Position()));
    WatchOutput();
}

// Handles everything the bus has sent, answering from what was last read of the player (the
// model tells every change). A connection the bus has ended is let go, silently, as an event of its
// own: the watch that runs this cannot go while it runs.
void TMediaControls::Server::Serve() {
    if (lost_)
        return;
    for (;;) {
        const int r = Bus().process(bus_, nullptr);
        if (r < 0) {
            lost_ = true;
            std::weak_ptr<Server*> alive = alive_;
            Application->Post([alive] {
                if (const auto server = alive.lock())
                    (*server)->Disconnect();
            });
            return;
        }
        if (r == 0)
            break;
    }
    WatchOutput();
}

// Output waiting for the socket is written as soon as the socket takes it, not by waiting.
void TMediaControls::Server::WatchOutput() {
    const int events = bus_ ? Bus().get_events(bus_) : 0;
    if (watch_)
        watch_->SetWatchWrite(events > 0 && (events & POLLOUT) != 0);
}

namespace {

// Whether the session has a bus to connect to, asked before libsystemd is loaded: its address in
// the environment, or the socket where the session's bus is found without one.
constexpr const char* noBus = "disabled:";

bool SessionBusNamed() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (address && *address)
        return std::strcmp(address, noBus) != 0;
    return runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

// A connection to the session's bus; null without one (libsystemd is loaded only when one is named).
sd_bus* OpenSessionBus() {
    sd_bus* bus = nullptr;
    if (!SessionBusNamed() || TSdBus::Load() == nullptr || Bus().open_user(&bus) < 0)
        return nullptr;
    return bus;
}

} // namespace

void NeverStartASessionBus() {
    if (!SessionBusNamed())
        setenv("DBUS_SESSION_BUS_ADDRESS", noBus, 1);
}

TMediaControls::TMediaControls(const std::string& name, const std::string& identity, TRemotePlayer& player) {
    if (sd_bus* bus = OpenSessionBus())
        server_ = std::make_unique<Server>(bus, name, identity, player);
}

TMediaControls::~TMediaControls() = default;

bool TMediaControls::Connected() const {
    return server_ != nullptr && server_->Connected();
}

// The call goes to the name alone: no bus activation starts a player for it, and a player that does
// not answer within two seconds counts as none.
bool HandToRunningPlayer(const std::string& name, const std::optional<std::string>& file) {
    sd_bus* bus = OpenSessionBus();
    if (bus == nullptr)
        return false;
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const std::string destination = "org.mpris.MediaPlayer2." + name;
    int r = Bus().message_new_method_call(bus, &call, destination.c_str(), objectPath,
                                          file ? playerInterface : rootInterface, file ? "OpenUri" : "Raise");
    if (r >= 0)
        r = Bus().message_set_auto_start(call, 0);
    if (r >= 0 && file)
        r = Bus().message_append(call, "s", UriOfFile(*file).c_str());
    constexpr std::uint64_t answerMicroseconds = 2'000'000;
    if (r >= 0)
        r = Bus().call(bus, call, answerMicroseconds, &error, &reply);
    Bus().error_free(&error);
    if (reply != nullptr)
        Bus().message_unref(reply);
    if (call != nullptr)
        Bus().message_unref(call);
    Bus().close_unref(bus);
    return r >= 0;
}
