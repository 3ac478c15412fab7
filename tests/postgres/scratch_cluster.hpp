#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace wyrm::testing {

// What it takes to start a PostgreSQL server of the tests' own: Debian's
// server programs (package postgresql), and under root an unprivileged user
// to run them, since the server refuses to run as root.
struct ClusterTools {
    std::filesystem::path programs;  // the folder of initdb and postgres
    std::optional<std::pair<uid_t, gid_t>> runAs;
};

// The tools, or why this machine lacks them.
[[nodiscard]] std::variant<ClusterTools, std::string> findClusterTools();

// A PostgreSQL server in a scratch folder: a cluster made by initdb, its
// socket in that folder (no TCP port, so runs side by side never collide),
// trusted for the folder's owner (and, by its one password rule, the
// role "guarded" by password). Stopped and removed when it goes; a test run
// that dies takes it along (the server is told so by the kernel).
class ScratchCluster {
  public:
    // Throws std::runtime_error, with the server's log, when it does not start.
    explicit ScratchCluster(const ClusterTools& tools);
    ~ScratchCluster();
    ScratchCluster(const ScratchCluster&) = delete;
    ScratchCluster& operator=(const ScratchCluster&) = delete;

    // A libpq connection string for the cluster's superuser.
    [[nodiscard]] std::string connectionString() const;

    // The file of the server's socket, there while it runs.
    [[nodiscard]] std::filesystem::path socket() const;

    // Stops the server, as its admin would (a fast shutdown, which ends
    // every session), and starts it again on the same socket and data, as
    // a restart of the store's server does to the hosts.
    void stop();
    // Throws std::runtime_error, with the server's log, when it does not start.
    void start();

  private:
    // Makes the cluster in the scratch folder and starts its server.
    void startIn();

    ClusterTools tools_;
    std::filesystem::path folder_;
    pid_t server_ = -1;
};

}  // namespace wyrm::testing
