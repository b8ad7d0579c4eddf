/*
 * Runs a pulseaudio child process for a test and asks it, as a libpulse client, which playback
 * streams it holds. The constructor makes the runtime folder, spawns the server, points
 * PULSE_SERVER at its socket and then polls until a query succeeds. Each query opens a fresh
 * connection, steps its own mainloop on the calling thread and closes again, so no client state
 * outlives it. Freezing and thawing are signals to the child, and the destructor must thaw it
 * before asking it to end.
 */
#include "PrivateServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pulse/pulseaudio.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestAudio.h"

extern char** environ;

namespace {

// With -n the default startup script is not read, so the server has just the two modules loaded
// here; an idle time of -1 keeps it up while no client is connected.
std::vector<std::string> serverArguments(const std::string& socket, PrivateServer::Sink sink) {
    const std::string rewinds = sink == PrivateServer::Sink::Rewinding ? "" : " norewinds=1";
    return {"pulseaudio",
            "--daemonize=no",
            "--system=false",
            "--exit-idle-time=-1",
            "--use-pid-file=false",
            "-n",
            "--load=module-null-sink sink_name=t rate=44100 channels=2" + rewinds,
            "--load=module-native-protocol-unix socket=" + socket + " auth-anonymous=1"};
}

// The test's environment, with the server's runtime folder and home in folder.
std::vector<std::string> serverEnvironment(const std::string& folder) {
    std::vector<std::string> variables{"XDG_RUNTIME_DIR=" + folder + "/run", "HOME=" + folder};
    // The inherited values of both variables are left out, so that each name occurs once and the
    // server finds the folder's.
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::strncmp(*variable, "XDG_RUNTIME_DIR=", 16) != 0 && std::strncmp(*variable, "HOME=", 5) != 0)
            variables.emplace_back(*variable);
    return variables;
}

// The result points into the given strings and ends with the null that argv and envp need, so the
// strings must stay alive and unchanged while it is used.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

pid_t spawnServer(const std::string& folder, const std::string& socket, PrivateServer::Sink sink) {
    std::vector<std::string> arguments = serverArguments(socket, sink);
    std::vector<std::string> environment = serverEnvironment(folder);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = folder + "/server.log";
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Comes after the open, so that stderr is duplicated from the log file and not from the test's
    // own stdout.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // The pointer arrays are temporaries that last until the call returns, which is long enough,
    // as the child has its own copy by then. A failure is returned as an error number; pid is then
    // set to -1, which the other methods take as no server.
    if (posix_spawnp(&pid, "pulseaudio", &actions, nullptr, pointers(arguments).data(),
                     pointers(environment).data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string nameOf(const pa_sink_input_info* info) {
    const char* name = pa_proplist_gets(info->proplist, PA_PROP_MEDIA_NAME);
    return name != nullptr ? name : "";
}

// A client of the server on a plain mainloop, stepped by the waits below.
struct Query {
    pa_mainloop* loop = pa_mainloop_new();
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "tests");
    std::vector<std::string> names;
    bool listed = false;

    // The context uses the loop's API, so it goes first and the loop last.
    ~Query() {
        pa_context_disconnect(context);
        pa_context_unref(context);
        pa_mainloop_free(loop);
    }
    // Iterates without blocking, so that the 5 second limit holds even when the server sends
    // nothing.
    bool step(const std::function<bool()>& done) {
        return waitUntil(
            [&] {
                pa_mainloop_iterate(loop, 0, nullptr);
                return done();
            },
            5);
    }
    // The null server name makes libpulse take the address from PULSE_SERVER; without autospawn it
    // cannot start a server of its own when none answers.
    bool connect() {
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return false;
        step([this] {
            return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) ||
                   pa_context_get_state(context) == PA_CONTEXT_READY;
        });
        // The wait also ends on a failed connection or on the time limit, so the state is asked
        // once more.
        return pa_context_get_state(context) == PA_CONTEXT_READY;
    }
    // Called once for each stream, then a last time with no entry, which ends the wait in
    // playbackStreams().
    static void onInput(pa_context*, const pa_sink_input_info* info, int last, void* self) {
        auto* query = static_cast<Query*>(self);
        if (last)
            query->listed = true;
        else if (info != nullptr)
            query->names.emplace_back(nameOf(info));
    }
};

} // namespace

bool PrivateServer::installed() {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(path, folder, ':');)
        if (!folder.empty() && access((folder + "/pulseaudio").c_str(), X_OK) == 0)
            return true;
    return false;
}

PrivateServer::PrivateServer(const std::string& folder, Sink sink)
    : folder_(folder), address_("unix:" + folder + "/pulse.sock") {
    std::filesystem::create_directories(folder + "/run");
    chmod((folder + "/run").c_str(), 0700);
    pid_ = spawnServer(folder, folder + "/pulse.sock", sink);
    // Must be set before the wait, since answering() connects through it.
    setenv("PULSE_SERVER", address_.c_str(), 1);
    if (pid_ > 0)
        waitUntil([this] { return answering(); }, 10);
}

PrivateServer::~PrivateServer() {
    if (pid_ <= 0)
        return;
    // A stopped process does not act on SIGTERM until it is continued.
    thaw();
    kill(pid_, SIGTERM);
    // With WNOHANG waitpid gives 0 while the child still runs and its pid once it has ended and
    // been reaped; after 5 seconds SIGKILL ends it, and the blocking wait reaps it.
    if (!waitUntil([this] { return waitpid(pid_, nullptr, WNOHANG) == pid_; }, 5)) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void PrivateServer::freeze() {
    if (pid_ > 0 && kill(pid_, SIGSTOP) == 0)
        frozen_ = true;
}

void PrivateServer::thaw() {
    if (frozen_ && kill(pid_, SIGCONT) == 0)
        frozen_ = false;
}

std::string PrivateServer::log() const {
    std::ifstream in(folder_ + "/server.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::vector<std::string>> PrivateServer::playbackStreams() const {
    Query query;
    if (!query.connect())
        return std::nullopt;
    pa_operation* listing = pa_context_get_sink_input_info_list(query.context, &Query::onInput, &query);
    const bool listed = listing != nullptr && query.step([&] { return query.listed; });
    if (listing != nullptr)
        pa_operation_unref(listing);
    // An empty list means that the server answered and holds no stream; nullopt means no answer.
    return listed ? std::optional(query.names) : std::nullopt;
}
