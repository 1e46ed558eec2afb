/*
 * Scans the path once, noting where the last drive colon, the last folder separator and the last
 * dot fall, then cuts the path into views at those positions and reads the name's trailing digits
 * as a number.
 */
#include "aPathInfo.h"

void aPathInfo::Split(aStrd path) {
    const int32_t length = path.Ptr && path.Len > 0 ? path.Len : 0;
    int32_t folderStart = 0;
    int32_t nameStart = 0;
    int32_t extensionStart = 0;
    bool dot = false;
    for (int32_t i = 0; i < length; ++i) {
        const char c = path.Ptr[i];
        if (c == ':') {
            // A colon restarts folder, name and extension after it, so only the last colon ends
            // the drive.
            folderStart = nameStart = extensionStart = i + 1;
        } else if (c == '\\' || c == '/') {
            nameStart = i + 1;
        } else if (c == '.') {
            extensionStart = i;
            dot = true;
        }
    }
    // A dot that stands only in a folder name is no extension of the file.
    if (!dot || extensionStart < nameStart) extensionStart = length;
    int32_t digitsStart = extensionStart;
    // Walks back from the extension over digits but never past the name's start: for "cam12.avi"
    // it stops at 3, which leaves base "cam" and digits "12".
    while (digitsStart > nameStart && path.Ptr[digitsStart - 1] >= '0' && path.Ptr[digitsStart - 1] <= '9')
        --digitsStart;

    const char* p = length ? path.Ptr : nullptr;
    Path = aStrd(p, length);
    Drive = aStrd(p, folderStart);
    Folder = aStrd(p + folderStart, nameStart - folderStart);
    Name = aStrd(p + nameStart, extensionStart - nameStart);
    Extension = aStrd(p + extensionStart, length - extensionStart);
    Base = aStrd(p + nameStart, digitsStart - nameStart);
    Digits = aStrd(p + digitsStart, extensionStart - digitsStart);
    uint32_t number = 0;
    for (int32_t i = digitsStart; i < extensionStart; ++i)
        number = number * 10u + static_cast<uint32_t>(path.Ptr[i] - '0');
    Number = static_cast<int32_t>(number);
}
