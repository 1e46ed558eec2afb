/*
 * Gives one test its own folder under TMPDIR or /tmp and deletes the whole tree when destroyed.
 * Write, Read and Exists all go through File, so every name is taken relative to that folder.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

// A fresh folder below $TMPDIR (else /tmp) for one test, removed with everything in it at the end.
class TempFolder {
public:
    std::string Path;

    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/chronel-test-XXXXXX";
        // mkdtemp fills in the six X characters of the pattern in place; if it fails, Path stays
        // empty.
        if (char* made = ::mkdtemp(pattern.data())) Path = made;
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(std::string_view name) const { return Path + "/" + std::string(name); }

    void Write(std::string_view name, std::string_view content) const {
        std::ofstream(File(name), std::ios::binary) << content;
    }
    std::string Read(std::string_view name) const {
        std::ifstream in(File(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Exists(std::string_view name) const { return std::filesystem::exists(File(name)); }
};
