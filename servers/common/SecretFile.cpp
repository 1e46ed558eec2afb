/*
 * Reads secret files through one descriptor that is checked with fstat before any byte is read, so
 * the checks and the read concern the same file. ReadTokenFile builds on this, and TokensEqual
 * compares a received token with the one read.
 */
#include "SecretFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool ReadSecretFile(const std::string& path, std::string& text, std::string& reason) {
    constexpr off_t MaxBytes = 64 * 1024;
    // O_NOFOLLOW makes open fail when the last part of path is a symbolic link.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        reason = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = fstat(fd, &info) == 0;
    if (!ok) reason = "cannot read " + path + ": " + std::strerror(errno);
    // Each check runs only while ok is still true, so the reason kept is that of the first failing
    // check, and the read loop is skipped.
    if (ok && !S_ISREG(info.st_mode)) {
        reason = path + " is not a regular file";
        ok = false;
    }
    if (ok && info.st_uid != geteuid()) {
        reason = path + " belongs to another user";
        ok = false;
    }
    if (ok && (info.st_mode & 077) != 0) {
        reason = path + " is readable by others: make it readable by its owner only (chmod 600)";
        ok = false;
    }
    if (ok && info.st_size > MaxBytes) {
        reason = path + " is too large for a secret";
        ok = false;
    }
    std::string content;
    char block[4096];
    while (ok) {
        const ssize_t n = read(fd, block, sizeof block);
        // A read interrupted by a signal is retried; a result of 0 is the end of the file.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = "cannot read " + path + ": " + std::strerror(errno);
            ok = false;
        }
        if (n <= 0) break;
        content.append(block, static_cast<size_t>(n));
        // The size is checked again while reading, because the file can grow after fstat.
        if (content.size() > static_cast<size_t>(MaxBytes)) {
            reason = path + " is too large for a secret";
            ok = false;
        }
    }
    close(fd);
    if (ok) text = std::move(content);
    // The content is wiped where it was read, whether it was kept or not.
    std::memset(block, 0, sizeof block);
    return ok;
}

bool ReadTokenFile(const std::string& path, size_t minLength, std::string& token, std::string& reason) {
    std::string text;
    if (!ReadSecretFile(path, text, reason)) return false;
    const size_t newline = text.find_first_of("\r\n");
    std::string line = text.substr(0, newline);
    // Only spaces and tabs are trimmed, and only at the ends: "  ab\tcd \r\nxyz" gives "ab\tcd".
    // An empty first line gives an empty token, which fails the length test whenever minLength is
    // above 0.
    const size_t first = line.find_first_not_of(" \t");
    const size_t last = line.find_last_not_of(" \t");
    line = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
    if (line.size() < minLength) {
        reason = path + " holds no token of at least " + std::to_string(minLength) + " characters";
        return false;
    }
    token = std::move(line);
    return true;
}

bool TokensEqual(std::string_view given, std::string_view expected) {
    // Every byte of expected is looked at whatever given holds; the length difference is folded in.
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    // With given "ab" and expected "abc", the length flag is 1 and the missing byte is compared as
    // 0; bytes of given beyond expected's length are never read.
    for (size_t i = 0; i < expected.size(); ++i) {
        const unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
        difference |= static_cast<unsigned char>(g ^ static_cast<unsigned char>(expected[i]));
    }
    return difference == 0;
}
