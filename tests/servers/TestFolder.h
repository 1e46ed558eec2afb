#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it at the end. Kept
// short: Unix socket paths inside it must stay below 108 bytes.
struct TestFolder {
    std::string Path;

    TestFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "chr-XXXXXX").string();
        if (mkdtemp(pattern.data())) Path = pattern;
    }
    ~TestFolder() {
        std::error_code error;
        std::filesystem::remove_all(Path, error);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    std::string operator/(const std::string& name) const { return Path + "/" + name; }
};

// Makes folder (and its parents).
inline void MakeFolder(const std::string& folder) {
    std::filesystem::create_directories(folder);
}

// Writes text into path with the given permissions.
inline void WriteFile(const std::string& path, const std::string& text, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    chmod(path.c_str(), mode);
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}
