#pragma once

#include "aHashString.h"
#include "tArray.h"

// A table of entries keyed by name, with 256 chained buckets. T has a member `Key` of type aHashString
// (its first member by convention); the table uses the key's Link for its chains. Entry 0 is reserved
// for the empty key and exists from the start; 0 in a bucket or link means none. The key's
// characters belong to the caller (or to the entry) and must outlive it.
template <class T> class tHashTable : public tArray<T> {
public:
    int32_t Buckets[256] = {};

    tHashTable() : tArray<T>(20) { this->Append(T{}); }

    static int32_t BucketOf(uint32_t hash) { return static_cast<int32_t>((hash >> 4) & 255u); }

    // 0 for the empty key, the index of the entry with an equal key, or -1.
    int32_t Find(const aHashString& key) const {
        if (key.Len == 0) return 0;
        for (int32_t i = Buckets[BucketOf(key.Hash)]; i != 0; i = this->Items[i].Key.Link)
            if (this->Items[i].Key == key) return i;
        return -1;
    }

    // Adds entry when its key is not in the table yet and answers its index; otherwise answers the
    // existing entry's index and leaves the table as it was (the caller decides what to do then).
    // The newest entry of a bucket is found first.
    int32_t Add(T entry, bool* added = nullptr) {
        const int32_t found = Find(entry.Key);
        if (added) *added = found < 0;
        if (found >= 0) return found;
        const int32_t bucket = BucketOf(entry.Key.Hash);
        entry.Key.Link = Buckets[bucket];
        if (!this->Append(std::move(entry))) return -1;
        Buckets[bucket] = this->Count - 1;
        return this->Count - 1;
    }
};
