#pragma once

#include <QObject>

#include <map>
#include <memory>

#include "TImageList.h"
#include "TListControl.h"

// The program-wide cache of grayed image-list copies: one TListControl for every image list that at
// least one label uses. Created on first use, lives until the program ends. User-interface thread only.
class TListCashe {
public:
    static TListCashe& Instance();

    // label starts using list: adds it to the list's TListControl, creating that when missing.
    void Use(QWidget* label, TImageList* list);
    // label stops using list: the TListControl goes, with its grayed copy, when no label is left.
    void Release(QWidget* label, TImageList* list);
    // The companion of a list, or null when no label uses it.
    TListControl* Find(const TImageList* list) const;

private:
    TListCashe() = default;
    std::map<const TImageList*, std::unique_ptr<TListControl>> Controls;
};
