#include "postgres/scratch_cluster.hpp"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "store/postgres/postgres_connection.hpp"
#include "store/postgres/postgres_error.hpp"

namespace wyrm::testing {

namespace fs = std::filesystem;

namespace {

// The cluster's superuser and the port that names its socket file (the
// socket lives in the cluster's own folder, so any number does).
constexpr std::string_view kSuperuser = "wyrmdelve";
constexpr std::string_view kPort = "5432";

// Only the role "guarded" must give a password, for the tests of a
// refused password; every other role of the folder's owner is trusted.
constexpr std::string_view kClientRules =
    "local all guarded scram-sha-256\n"
    "local all all trust\n";

int versionOf(const fs::path& folder) {
    const std::string name = folder.filename().string();
    int version = 0;
    std::from_chars(name.data(), name.data() + name.size(), version);
    return version;
}

bool holdsServer(const fs::path& folder) {
    std::error_code error;
    return fs::exists(folder / "initdb", error) && fs::exists(folder / "postgres", error);
}

// The folder named by WYRMDELVE_POSTGRES_PROGRAMS where it is set (a server
// built elsewhere; a folder without one shows what a machine without the
// server does); otherwise Debian's, which keeps each major version's
// programs in a folder of its own, off the PATH: the newest is taken.
std::optional<fs::path> serverPrograms() {
    if (const char* named = std::getenv("WYRMDELVE_POSTGRES_PROGRAMS")) {
        return holdsServer(named) ? std::optional<fs::path>(named) : std::nullopt;
    }
    std::optional<fs::path> best;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
        const fs::path programs = entry.path() / "bin";
        if (holdsServer(programs) &&
            (!best || versionOf(entry.path()) > versionOf(best->parent_path()))) {
            best = programs;
        }
    }
    if (best) {
        return best;
    }
    std::string_view path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    while (!path.empty()) {
        const std::size_t end = path.find(':');
        const fs::path folder(std::string(path.substr(0, end)));
        if (!folder.empty() && holdsServer(folder)) {
            return folder;
        }
        path = end == std::string_view::npos ? std::string_view{} : path.substr(end + 1);
    }
    return std::nullopt;
}

std::string tailOf(const fs::path& log) {
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    constexpr std::size_t kTail = 2000;
    return all.size() <= kTail ? all : all.substr(all.size() - kTail);
}

// Starts one of the server's programs as the cluster's user, in the
// cluster's folder (the test's own folder may be closed to that user), its
// output into the log. A server started to live on (dieWithParent) is told by the
// kernel to quit at once when this test run dies, however it dies.
pid_t launch(const ClusterTools& tools, const std::vector<std::string>& arguments,
             const fs::path& folder, const fs::path& log, bool dieWithParent) {
    // Everything the child needs is made before the fork: after it, only
    // calls safe in a forked child.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));  // NOLINT: execv's signature
    }
    argv.push_back(nullptr);
    const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (output < 0 || nothing < 0) {
        ::close(output);
        ::close(nothing);
        throw std::runtime_error("cannot open " + log.string() + " for the server's output");
    }
    if (tools.runAs && ::fchown(output, tools.runAs->first, tools.runAs->second) != 0) {
        ::close(output);
        ::close(nothing);
        throw std::runtime_error("cannot give " + log.string() + " to the server's user");
    }
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        // The server answers its own signals, whatever its starter blocked.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
        if (::chdir(folder.c_str()) != 0) {
            ::_exit(126);
        }
        if (tools.runAs && (::setgroups(0, nullptr) != 0 || ::setgid(tools.runAs->second) != 0 ||
                            ::setuid(tools.runAs->first) != 0)) {
            ::_exit(126);
        }
        // After the change of user, which clears it.
        if (dieWithParent && (::prctl(PR_SET_PDEATHSIG, SIGQUIT) != 0 || ::getppid() != parent)) {
            ::_exit(1);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(output);
    ::close(nothing);
    if (child < 0) {
        throw std::runtime_error("cannot start " + arguments.front());
    }
    return child;
}

int waitFor(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

std::variant<ClusterTools, std::string> findClusterTools() {
    const std::optional<fs::path> programs = serverPrograms();
    if (!programs) {
        return std::string(
            "PostgreSQL's server (Debian's postgresql) is not installed: no initdb and postgres "
            "in WYRMDELVE_POSTGRES_PROGRAMS, /usr/lib/postgresql/*/bin or the PATH");
    }
    ClusterTools tools{.programs = *programs, .runAs = std::nullopt};
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) {
            return std::string(
                "the tests run as root, which PostgreSQL's server refuses, and there is no user "
                "\"nobody\" to run it as");
        }
        tools.runAs = std::pair{nobody->pw_uid, nobody->pw_gid};
    }
    return tools;
}

ScratchCluster::ScratchCluster(const ClusterTools& tools) : tools_(tools) {
    // In /tmp, whatever TMPDIR says: a socket's path must stay short.
    std::string pattern = "/tmp/wyrmdelve-postgres-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder in /tmp");
    }
    folder_ = pattern;
    try {
        startIn();
    } catch (...) {
        if (server_ > 0) {
            ::kill(server_, SIGQUIT);
            waitFor(server_);
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        throw;
    }
}

void ScratchCluster::startIn() {
    const ClusterTools& tools = tools_;
    if (tools.runAs && ::chown(folder_.c_str(), tools.runAs->first, tools.runAs->second) != 0) {
        throw std::runtime_error("cannot give " + folder_.string() + " to the server's user");
    }
    const fs::path data = folder_ / "data";
    const fs::path log = folder_ / "server.log";
    const int made =
        waitFor(launch(tools,
                       {(tools.programs / "initdb").string(), "--pgdata", data.string(),
                        "--username", std::string(kSuperuser), "--auth", "trust", "--encoding",
                        "UTF8", "--locale", "C", "--no-sync", "--no-instructions"},
                       folder_, log, false));
    if (!WIFEXITED(made) || WEXITSTATUS(made) != 0) {
        throw std::runtime_error("initdb failed:\n" + tailOf(log));
    }
    std::ofstream(data / "pg_hba.conf", std::ios::trunc) << kClientRules;
    start();
}

void ScratchCluster::start() {
    if (server_ > 0) {
        return;
    }
    const fs::path data = folder_ / "data";
    const fs::path log = folder_ / "server.log";
    const ClusterTools& tools = tools_;
    // A server for tests: nothing written to disk is waited for, and a few
    // dozen connections at once are enough for the races of the leases.
    server_ = launch(tools,
                     {(tools.programs / "postgres").string(), "-D", data.string(), "-k",
                      folder_.string(), "-p", std::string(kPort), "-c", "listen_addresses=", "-c",
                      "fsync=off", "-c", "synchronous_commit=off", "-c", "full_page_writes=off",
                      "-c", "shared_buffers=16MB", "-c", "max_connections=80"},
                     folder_, log, true);
    // The server says it is ready by taking connections; it is asked every
    // fiftieth of a second, for up to half a minute on a loaded machine.
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    for (;;) {
        try {
            [[maybe_unused]] const PostgresConnection ready(connectionString());
            return;
        } catch (const PostgresError&) {
        }
        int status = 0;
        const bool ended = ::waitpid(server_, &status, WNOHANG) == server_;
        if (ended) {
            server_ = -1;
        }
        if (ended || std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the server did not start:\n" + tailOf(log));
        }
        std::this_thread::sleep_for(20ms);
    }
}

void ScratchCluster::stop() {
    if (server_ > 0) {
        ::kill(server_, SIGINT);  // a fast shutdown: the sessions are ended
        waitFor(server_);
        server_ = -1;
    }
}

ScratchCluster::~ScratchCluster() {
    stop();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::string ScratchCluster::connectionString() const {
    return "host=" + folder_.string() + " port=" + std::string(kPort) +
           " user=" + std::string(kSuperuser) + " dbname=postgres";
}

std::filesystem::path ScratchCluster::socket() const {
    return folder_ / (".s.PGSQL." + std::string(kPort));
}

}  // namespace wyrm::testing
