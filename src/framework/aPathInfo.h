#pragma once

#include "aStrd.h"

// The split of a file path into views of the path (which must outlive the split). Both "/" and "\"
// separate folders; ":" ends a drive. Example: C:\dir\cam12.avi gives drive "C:", folder "\dir\",
// name "cam12", extension ".avi", base "cam", digits "12", number 12.
struct aPathInfo {
    aStrd Path;
    aStrd Drive;
    aStrd Folder;
    aStrd Name;
    aStrd Extension;
    aStrd Base;   // the name without its trailing digits
    aStrd Digits; // the trailing digits of the name
    int32_t Number = 0;

    aPathInfo() = default;
    explicit aPathInfo(aStrd path) { Split(path); }

    void Split(aStrd path);
    // Drive, folder and name: the path without its extension.
    aStrd PathWithoutExtension() const {
        return aStrd(Path.Ptr, static_cast<int32_t>(Extension.Ptr - Path.Ptr));
    }
    // Name and extension.
    aStrd FileName() const { return aStrd(Name.Ptr, Name.Len + Extension.Len); }
};
