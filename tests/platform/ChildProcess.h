#pragma once

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A child process of a test with its standard input and output on pipes. Every wait is bounded: a
// child that does not answer in time fails the wait and is killed when the object goes.
class ChildProcess {
public:
    pid_t Pid = -1;

    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ChildProcess(ChildProcess&& other) noexcept { *this = std::move(other); }
    ChildProcess& operator=(ChildProcess&& other) noexcept {
        std::swap(Pid, other.Pid);
        std::swap(In, other.In);
        std::swap(Out, other.Out);
        std::swap(Buffered, other.Buffered);
        std::swap(Reaped, other.Reaped);
        std::swap(Code, other.Code);
        return *this;
    }
    ~ChildProcess() {
        if (Pid > 0 && !Reaped) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
        CloseInput();
        if (Out >= 0) ::close(Out);
    }

    // Runs body in a forked copy of this process: its standard output goes to the pipe this object
    // reads, its standard input comes from the pipe this object writes. The child ends with body's
    // answer as exit code and runs no destructors of the parent's objects.
    static ChildProcess Fork(const std::function<int()>& body) {
        ChildProcess child;
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return child;
        child.Pid = ::fork();
        if (child.Pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::_exit(body());
        }
        ::close(in[0]);
        ::close(out[1]);
        child.In = in[1];
        child.Out = out[0];
        return child;
    }

    // Starts program with args (argv[0] is program itself) and the environment of this process plus env
    // ("NAME=value" each, replacing a variable of the same name).
    static ChildProcess Spawn(const std::string& program, const std::vector<std::string>& args,
                              const std::vector<std::string>& env = {}) {
        std::vector<std::string> environment = env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('=') + 1);
            bool replaced = false;
            for (const std::string& own : env)
                replaced = replaced || own.compare(0, name.size(), name) == 0;
            if (!replaced) environment.push_back(entry);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        return Fork([&] {
            ::execve(program.c_str(), argv.data(), envp.data());
            return 127;
        });
    }

    // The next line the child wrote (without its line break); false at the end of its output or when
    // no line came within timeoutMs.
    bool ReadLine(std::string& line, int timeoutMs = 10000) {
        for (;;) {
            const size_t end = Buffered.find('\n');
            if (end != std::string::npos) {
                line = Buffered.substr(0, end);
                Buffered.erase(0, end + 1);
                return true;
            }
            if (!Fill(timeoutMs)) return false;
        }
    }

    // Waits until the child has ended (at most timeoutMs) and answers whether it did. Code() is then its
    // exit code, or 128 + the signal that ended it.
    bool Wait(int timeoutMs = 10000) {
        if (Reaped) return true;
        const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, Pid, 0));
        if (pidfd >= 0) {
            pollfd watch{pidfd, POLLIN, 0};
            int ready;
            do
                ready = ::poll(&watch, 1, timeoutMs);
            while (ready < 0 && errno == EINTR);
            ::close(pidfd);
            if (ready <= 0) return false;
        }
        int status = 0;
        if (::waitpid(Pid, &status, 0) != Pid) return false;
        Reaped = true;
        Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }
    int ExitCode() const { return Code; }

    void Signal(int signal) {
        if (Pid > 0 && !Reaped) ::kill(Pid, signal);
    }
    bool WriteLine(const std::string& line) {
        const std::string text = line + "\n";
        return In >= 0 && ::write(In, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    void CloseInput() {
        if (In >= 0) ::close(In);
        In = -1;
    }

private:
    bool Fill(int timeoutMs) {
        if (Out < 0) return false;
        pollfd watch{Out, POLLIN, 0};
        int ready;
        do
            ready = ::poll(&watch, 1, timeoutMs);
        while (ready < 0 && errno == EINTR);
        if (ready <= 0) return false;
        char block[4096];
        ssize_t n;
        do
            n = ::read(Out, block, sizeof block);
        while (n < 0 && errno == EINTR);
        if (n <= 0) return false;
        Buffered.append(block, static_cast<size_t>(n));
        return true;
    }

    int In = -1;
    int Out = -1;
    std::string Buffered;
    bool Reaped = false;
    int Code = -1;
};
