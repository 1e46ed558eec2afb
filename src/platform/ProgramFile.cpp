/*
 * Answers the full path of the running executable, or a test's replacement installed through a
 * process-wide pointer.
 */
#include "ProgramFile.h"

#include <climits>
#include <unistd.h>

namespace {

ProgramFile*& Installed() {
    static ProgramFile* file = nullptr;
    return file;
}

} // namespace

std::string RunningProgramFile::Path() const {
    char path[PATH_MAX];
    // readlink writes no NUL and at most the buffer's size; a result that fills the buffer may be
    // cut, so only shorter ones are used, and failure gives an empty path.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
    return n > 0 && n < static_cast<ssize_t>(sizeof path) ? std::string(path, static_cast<size_t>(n))
                                                          : std::string();
}

ProgramFile& CurrentProgramFile() {
    static RunningProgramFile running;
    ProgramFile* file = Installed();
    return file ? *file : running;
}

ProgramFile* InstallProgramFile(ProgramFile* file) {
    ProgramFile* previous = Installed();
    Installed() = file;
    return previous;
}
