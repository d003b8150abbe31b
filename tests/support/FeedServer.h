#pragma once
// tests/support/feed_server.py as a child process: a real HTTP server on 127.0.0.1, on a free port,
// with the routes a test gives (see the script for the route kinds). Stopped when destroyed.
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace eng::test {

class FeedServer {
public:
    // ROUTES maps request paths to routes; ROOT is where "file" routes are read from.
    explicit FeedServer(const nlohmann::json& routes, const std::string& root = ".") {
        folder_ = std::filesystem::temp_directory_path() / ("feed-server-" + std::to_string(::getpid()) + "-" +
                                                             std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "routes.json") << routes.dump();
        start(root);
    }
    ~FeedServer() {
        if (toServer_ >= 0) ::close(toServer_);
        if (pid_ > 0) {
            // The server ends when its input closes; a stuck one is ended after a short wait.
            for (int i = 0; i < 200 && ::waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (::kill(pid_, 0) == 0) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
            }
        }
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    FeedServer(const FeedServer&) = delete;
    FeedServer& operator=(const FeedServer&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // The paths asked for so far, in order.
    std::vector<std::string> requests() const {
        std::vector<std::string> out;
        std::ifstream in(folder_ / "requests.log");
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

    // A loopback port nothing listens on (bound for a moment, then let go).
    static int closedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    void start(const std::string& root) {
        int in[2], out[2];
        // Close-on-exec, so no other child keeps the server's input open.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::string routes = (folder_ / "routes.json").string(), log = (folder_ / "requests.log").string();
        std::vector<std::string> args = {PUPPY_PYTHON, PUPPY_FEED_SERVER, "--routes", routes,
                                         "--root", root, "--log", log};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, PUPPY_PYTHON, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        toServer_ = in[1];
        std::string line;
        char ch;
        while (::read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
        ::close(out[0]);
        port_ = line.empty() ? 0 : std::stoi(line);
    }

    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int toServer_ = -1;
    int port_ = 0;
};

}  // namespace eng::test
