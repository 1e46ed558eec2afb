/*
 * Keeps the served folders as resolved real paths and turns each client path into a resolved one
 * that must lie inside them. Add resolves a folder once with canonical; Resolve rejects bad text
 * first, then resolves according to the use, normalises, and finally asks Contains, which compares
 * whole path parts through Below.
 */
#include "MediaRoots.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// True for the root itself or for a path that goes on with '/' after it: with root "/m/v",
// "/m/v/a" is below it but "/m/videos" is not, since the character after the prefix is 'i'.
bool Below(const std::string& path, const std::string& root) {
    if (path == root) return true;
    // The root "/" already ends in a slash, so every absolute path counts as below it.
    if (root == "/") return !path.empty() && path[0] == '/';
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

std::string WithoutTrailingSlashes(std::string path) {
    // Stopping at size 1 keeps "/" itself, while "/a//" becomes "/a".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

bool MediaRoots::Add(const std::string& folder, std::string& reason) {
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    if (error || !fs::is_directory(real, error)) {
        reason = "media folder " + folder + " does not exist";
        return false;
    }
    // There is no duplicate check: adding a folder twice stores it twice, which changes no answer
    // of Contains.
    Roots.push_back(real.string());
    return true;
}

bool MediaRoots::Contains(const std::string& resolved) const {
    for (const std::string& root : Roots)
        if (Below(resolved, root)) return true;
    return false;
}

MediaRoots::Check MediaRoots::Resolve(std::string_view path, Use use) const {
    Check check;
    if (path.size() > MaxPathBytes) {
        check.Reason = "path longer than " + std::to_string(MaxPathBytes) + " bytes";
        return check;
    }
    if (path.find('\0') != std::string_view::npos) {
        check.Reason = "path holds a NUL byte";
        return check;
    }
    if (path.empty() || path[0] != '/') {
        check.Reason = "path is not absolute";
        return check;
    }
    std::error_code error;
    fs::path resolved;
    if (use == Use::Existing) {
        resolved = fs::weakly_canonical(fs::path(WithoutTrailingSlashes(std::string(path))), error);
        // weakly_canonical resolves links only up to the first missing part and then drops ".." by
        // text: "missing/../link" comes back as ".../link" with the link itself unresolved. A second
        // pass meets no ".." any more and resolves what now exists.
        if (!error) resolved = fs::weakly_canonical(resolved, error);
    } else {
        const fs::path given(path);
        const fs::path name = given.filename();
        // A path ending in "/" has an empty file name, so NewFile "/m/v/" is refused here.
        if (name.empty() || name == "." || name == "..") {
            check.Reason = "path names no file";
            return check;
        }
        const fs::path folder = fs::canonical(given.parent_path(), error);
        if (error) {
            check.Reason = "folder does not exist";
            return check;
        }
        resolved = folder / name;
    }
    if (error) {
        check.Reason = "path cannot be resolved";
        return check;
    }
    check.Resolved = resolved.lexically_normal().string();
    check.Resolved = WithoutTrailingSlashes(check.Resolved);
    if (!Contains(check.Resolved)) {
        check.Reason = "path outside media folders";
        return check;
    }
    // Catches a root named as the file: with root "/m/v", NewFile "/m/v" has folder "/m" and name
    // "v", and so resolves to the root itself.
    if (use == Use::NewFile && std::find(Roots.begin(), Roots.end(), check.Resolved) != Roots.end()) {
        check.Reason = "path is a media folder, not a file";
        return check;
    }
    check.Ok = true;
    return check;
}
