#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The media folders a daemon serves, and the check every client path goes through: after ".." and
// symbolic links are followed, the path must lie inside one of them (or be one of them). The folders
// are resolved once, when added; a folder that does not exist is not added.
//
// Paths are absolute, at most MaxPathBytes long and free of NUL bytes. A folder argument may end with
// "/" (the console's play folder does).
//
// The check answers the resolved path, which is what the daemon hands to its board, so a link swapped
// after the check cannot lead the board elsewhere than the check saw (except for the last moment of a
// file being created, which the creation itself guards with O_NOFOLLOW). Read-only after set-up;
// safe to use from several threads.
class MediaRoots {
public:
    static constexpr size_t MaxPathBytes = 4096;

    enum class Use {
        Existing, // a file or folder to read: everything up to the last existing part is resolved
        NewFile,  // a file to create below a folder (never a folder itself): its folder must exist; the
                  // name itself is checked, not followed
    };

    // The answer of Resolve: Ok with the resolved path, or the reason for the log.
    struct Check {
        bool Ok = false;
        std::string Resolved;
        std::string Reason;
    };

    // Adds folder (resolved to its real path). False with a reason when it is not an existing folder.
    bool Add(const std::string& folder, std::string& reason);
    const std::vector<std::string>& Folders() const { return Roots; }

    Check Resolve(std::string_view path, Use use) const;

    // Whether resolved (a real, normalised path) is one of the folders or lies below one.
    bool Contains(const std::string& resolved) const;

private:
    std::vector<std::string> Roots;
};
