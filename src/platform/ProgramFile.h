#pragma once

#include <string>

// The running program's file: its full path. Language and help files lie next to it. Tests install a
// FakeProgramFile pointing into a temporary folder. User-interface thread only.
class ProgramFile {
public:
    virtual ~ProgramFile() = default;
    // The full path of the program file; empty when the system cannot tell.
    virtual std::string Path() const = 0;
};

// The executable of this process (/proc/self/exe).
class RunningProgramFile : public ProgramFile {
public:
    std::string Path() const override;
};

class FakeProgramFile : public ProgramFile {
public:
    std::string FilePath;

    FakeProgramFile() = default;
    explicit FakeProgramFile(std::string path) : FilePath(std::move(path)) {}
    std::string Path() const override { return FilePath; }
};

// The program file the program asks. Never null: the running program's unless a test installed another.
ProgramFile& CurrentProgramFile();
// Installs file (not owned; it must outlive its installation), or the running program's again for
// nullptr. Answers the one installed before.
ProgramFile* InstallProgramFile(ProgramFile* file);

class ScopedProgramFile {
public:
    explicit ScopedProgramFile(ProgramFile& file) : Previous(InstallProgramFile(&file)) {}
    ~ScopedProgramFile() { InstallProgramFile(Previous); }
    ScopedProgramFile(const ScopedProgramFile&) = delete;
    ScopedProgramFile& operator=(const ScopedProgramFile&) = delete;

private:
    ProgramFile* Previous;
};
