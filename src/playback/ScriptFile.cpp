/*
 * Reads and writes whole text files and splits text into lines. ReadTextFile tells a missing file
 * apart from other failures. WriteTextFileSafely writes to a fresh file beside the target, flushes
 * it to disk and renames it over the target. LineReader walks a text buffer one line at a time.
 * Failures carry the action, the path and the system's error text.
 */
#include "ScriptFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Failure(const char* what, const std::string& path, int error) {
    return std::string(what) + " " + path + ": " + std::strerror(error);
}

// Writes all of text to fd; false with errno set when it cannot.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

ScriptFileStatus ReadTextFile(const std::string& path, std::string& text) {
    ScriptFileStatus status;
    text.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        status.Ok = false;
        // A missing file gets no Reason, so a caller can treat it as empty rather than as an
        // error.
        status.Missing = errno == ENOENT;
        if (!status.Missing) status.Reason = Failure("Cannot open", path, errno);
        return status;
    }
    char block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0)
        text.append(block, n);
    if (std::ferror(file)) {
        // errno is kept before fclose can change it.
        const int error = errno;
        status.Ok = false;
        status.Reason = Failure("Cannot read", path, error);
        text.clear();
    }
    std::fclose(file);
    return status;
}

ScriptFileStatus WriteTextFileSafely(const std::string& path, std::string_view text) {
    static std::atomic<uint32_t> serial{0};
    ScriptFileStatus status;
    const auto fail = [&status, &path](const char* what, int error) {
        status.Ok = false;
        status.Reason = Failure(what, path, error);
        return status;
    };

    // A new name next to the target, so that the rename stays within one file system.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The process id and an atomic serial keep the names of concurrent writers apart. O_EXCL
        // refuses a name that already exists, and only that failure tries another name, up to 100
        // times.
        temporary = path + ".~" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail("Cannot write", errno);

    struct stat existing;
    // The replacement takes the old file's permission bits; a new target keeps 0666 less the
    // umask.
    if (::stat(path.c_str(), &existing) == 0) ::fchmod(fd, existing.st_mode & 07777);
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Each errno is captured right after its own call, before close or unlink can overwrite it.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        return fail("Cannot write", !written ? writeError : closeError);
    }
    // A rename within one file system replaces the target in one step, so readers see either the
    // old text or the new text.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return fail("Cannot replace", error);
    }
    return status;
}

bool LineReader::Next(aStrd& line) {
    if (Position >= Text.size()) return false;
    size_t end = Position;
    while (end < Text.size() && Text[end] != '\r' && Text[end] != '\n')
        ++end;
    line = aStrd(Text.data() + Position, static_cast<int32_t>(end - Position));
    if (end < Text.size()) {
        // "\r\n" counts as one break, and a lone "\r" or "\n" counts as one each. "a\r\nb\n" gives
        // "a" and then "b", then false, with no empty last line.
        if (Text[end] == '\r' && end + 1 < Text.size() && Text[end + 1] == '\n') ++end;
        ++end;
    }
    Position = end;
    ++LineNumber;
    return true;
}
