#pragma once

#include <QIcon>
#include <QString>

#include <cstdint>
#include <span>

#include "TImageList.h"

// The program's own pictures (16 x 16 vector drawings, sharp at any scale) and the two image lists
// built from them: the playback page's list, whose indexes its buttons, the play list grid's markers
// and kind icons share, and the capture page's first list. User-interface thread only.
class PictureLists {
public:
    struct Entry {
        int32_t Index;       // position in its list
        const char* Name;    // the drawing ("clock", "movie" ...)
        const char* Meaning; // what it stands for, for the operator
    };

    // The pictures of each list, by index (indexes not listed stay empty).
    static std::span<const Entry> Playback();
    static std::span<const Entry> Capture();

    // Puts the pictures into a 16 x 16 list, each at its index.
    static void FillPlayback(TImageList& list);
    static void FillCapture(TImageList& list);

    // One drawing by name; a null icon for an unknown name.
    static QIcon Picture(const QString& name);
};
