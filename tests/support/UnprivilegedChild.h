// Runs a piece of a test in a child process as an ordinary user, for whom
// permission bits bind as they do for the program's users. Run as root (as in
// CI), the child gives up root for the user and group 65534 ("nobody") and
// every supplementary group; run as anyone else, it keeps that user. The
// child's answer comes back as text; a child that fails to drop its
// privileges, throws, crashes or hangs makes the answer say so, so the caller's
// comparison fails instead of the case being skipped.
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sovrell::testing {

inline constexpr uid_t kUnprivilegedId = 65534;

inline bool RunningAsRoot() {
    return ::geteuid() == 0;
}

// Hands the folder and everything in it to the user the child runs as.
inline void HandOverToUnprivilegedUser(const std::filesystem::path& folder) {
    if (!RunningAsRoot()) {
        return;
    }
    const auto give = [](const std::filesystem::path& path) {
        if (::lchown(path.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) {
            throw std::runtime_error("cannot hand " + path.string() + " over");
        }
    };
    give(folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        give(entry.path());
    }
}

namespace detail {

inline std::string DropPrivileges() {
    if (!RunningAsRoot()) {
        return std::string();
    }
    if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
        ::setuid(kUnprivilegedId) != 0) {
        return std::string("cannot become user 65534: ") + std::strerror(errno);
    }
    if (::geteuid() != kUnprivilegedId || ::setuid(0) == 0) {
        return "still privileged after giving up root";
    }
    return std::string();
}

inline void WriteAllTo(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

} // namespace detail

// The body's answer, or a text that starts with "child:" and tells what went
// wrong. The child's umask is 022, so new files get the mode 0644.
inline std::string RunAsUnprivilegedUser(const std::function<std::string()>& body,
                                         std::chrono::seconds limit = std::chrono::seconds(30)) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return "child: no pipe";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return "child: cannot fork";
    }
    if (child == 0) {
        ::close(channel[0]);
        std::string answer = detail::DropPrivileges();
        if (answer.empty()) {
            ::umask(022);
            try {
                answer = body();
            } catch (const std::exception& error) {
                answer = std::string("child: exception: ") + error.what();
            }
        } else {
            answer = "child: " + answer;
        }
        detail::WriteAllTo(channel[1], answer);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool hung = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{channel[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) == 0) {
            hung = true;
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    if (hung) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (hung) {
        return "child: hung, killed after " + std::to_string(limit.count()) + " s";
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "child: ended abnormally (status " + std::to_string(status) + ")";
    }
    return answer;
}

} // namespace sovrell::testing
