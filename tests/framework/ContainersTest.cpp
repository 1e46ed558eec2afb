/*
 * Tests the framework's containers and path splitter. tArray grows by a fixed step, and its Insert
 * and Delete open and close gaps. tFindArray adds a search for the first equal element. tHashTable
 * keeps entry 0 for the empty key and chains each bucket newest first. tMap picks one value
 * through chained Case calls, and aPathInfo splits a path into parts that join back into the
 * original.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "aPathInfo.h"
#include "tArray.h"
#include "tHashTable.h"
#include "tMap.h"

namespace {

TEST(ArrayTest, GrowsToTheNextMultipleOfTheStep) {
    // With a step of 5, inserting 7 slots at position 0 rounds the capacity up to 10. Later, 12
    // elements give 15. New slots start at zero.
    tArray<int> a(5);
    const int32_t p = a.Insert(0, 7);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(a.Count, 7);
    EXPECT_EQ(a.Capacity, 10);
    for (int i = 0; i < 7; ++i)
        a[i] = i;
    // Out-of-range positions mean the end; the gap opens in the middle and keeps the order.
    EXPECT_EQ(a.Insert(99, 1), 7);
    a.Insert(2, 4);
    EXPECT_EQ(a.Count, 12);
    EXPECT_EQ(a.Capacity, 15);
    const int expected[] = {0, 1, 0, 0, 0, 0, 2, 3, 4, 5, 6, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(a[i], expected[i]) << "at " << i;
    // Deleting the four inserted zeros brings the old 2 back to position 2.
    a.Delete(2, 4);
    EXPECT_EQ(a.Count, 8);
    EXPECT_EQ(a[2], 2);
}

TEST(ArrayTest, StepZeroNeverGrows) {
    // Step 0 with capacity 3: after Append(1), inserting 5 slots fits only 2. The count stops at
    // 3, the 1 moves to position 2, and further appends fail.
    tArray<int> a(0, 3);
    EXPECT_TRUE(a.Append(1));
    a.Insert(0, 5);
    EXPECT_EQ(a.Count, 3);
    EXPECT_EQ(a.Capacity, 3);
    EXPECT_EQ(a[2], 1);
    EXPECT_FALSE(a.Append(4));
}

TEST(ArrayTest, HoldsOwningTypesSafely) {
    tArray<std::unique_ptr<std::string>> a(2);
    for (int i = 0; i < 5; ++i)
        a.Append(std::make_unique<std::string>(std::to_string(i)));
    // Two empty slots go in at position 1, then the "0" at position 0 is dropped: 5 + 2 - 1 = 6
    // elements, with an empty pointer first and "1" at position 2.
    a.Insert(1, 2);
    a.Delete(0);
    EXPECT_EQ(a.Count, 6);
    EXPECT_EQ(a[0], nullptr);
    EXPECT_EQ(*a[2], "1");
    EXPECT_EQ(*a[5], "4");
    tArray<std::string> s(3);
    s.Append("x");
    // The copy holds its own strings, so a later change to s does not show in it.
    tArray<std::string> copy(s);
    s[0] = "y";
    EXPECT_EQ(copy[0], "x");
}

TEST(FindArrayTest, FindsFirstEqual) {
    tFindArray<int> a(4);
    for (int v : {3, 5, 3})
        a.Append(v);
    EXPECT_EQ(a.Find(3), 0);
    EXPECT_EQ(a.Find(5), 1);
    EXPECT_EQ(a.Find(9), -1);
}

struct Entry {
    aHashString Key;
    int Value = 0;
};

TEST(HashTableTest, ReservesEntryZeroAndChainsNewestFirst) {
    tHashTable<Entry> t;
    // Entry 0 is reserved for the empty key, so a new table counts one entry and finds "" at 0.
    EXPECT_EQ(t.Count, 1);
    EXPECT_EQ(t.Find(aHashString("")), 0);
    EXPECT_EQ(t.Find(aHashString("x")), -1);

    // "A" and "Qzy" share a bucket ((hash >> 4) & 255), so they form one chain.
    const aHashString a("A"), q("Qzy");
    ASSERT_EQ(tHashTable<Entry>::BucketOf(a.Hash), tHashTable<Entry>::BucketOf(q.Hash));
    bool added = false;
    EXPECT_EQ(t.Add({a, 1}, &added), 1);
    EXPECT_TRUE(added);
    EXPECT_EQ(t.Add({q, 2}), 2);
    // The bucket points at the newest entry, 2, which chains on to entry 1.
    EXPECT_EQ(t.Buckets[tHashTable<Entry>::BucketOf(a.Hash)], 2);
    EXPECT_EQ(t.Find(a), 1);
    EXPECT_EQ(t.Find(q), 2);
    // Adding an existing key returns its index, reports no addition and leaves the stored value at
    // 1.
    EXPECT_EQ(t.Add({a, 9}, &added), 1);
    EXPECT_FALSE(added);
    EXPECT_EQ(t[1].Value, 1);
    // Keys compare case-sensitively, so "a" is not found.
    EXPECT_EQ(t.Find(aHashString("a")), -1);

    for (int i = 0; i < 500; ++i) {
        // The names live in a static array so they outlast each pass of the loop.
        static std::string names[500];
        names[i] = "name" + std::to_string(i);
        t.Add({aHashString(names[i]), i});
    }
    EXPECT_EQ(t[t.Find(aHashString("name321"))].Value, 321);
}

TEST(MapTest, MatchesOnceAndSharesValues) {
    // The first matching Case wins, and later matches such as Case(3, 99) are ignored. A Case
    // without a value takes the value of the next Case that has one, so 2 gives 30. Key 4 has no
    // later value and gives 0, as does a key with no match.
    auto pick = [](int key) {
        tMap<int, int> m(key);
        m.Case(1, 10).Case(2).Case(3, 30).Case(3, 99).Case(4);
        return m.Value();
    };
    EXPECT_EQ(pick(1), 10);
    EXPECT_EQ(pick(2), 30);
    EXPECT_EQ(pick(3), 30);
    EXPECT_EQ(pick(4), 0);
    EXPECT_EQ(pick(5), 0);
    tMap<aStrd, int> word(aStrd("pal"));
    word.Case("ntsc", 1).Case("pal", 2);
    EXPECT_EQ(word.Value(), 2);
}

struct PathCase {
    const char* path;
    const char* drive;
    const char* folder;
    const char* name;
    const char* extension;
    const char* base;
    const char* digits;
    int number;
};

// Only the last dot of the file name starts the extension; dots in folders do not count. Base is
// the name without its trailing digits, Digits those digits and Number their value, so "007" gives
// 7 and "2024.txt" has an empty base. The drive is set only for a letter and a colon.
TEST(PathInfoTest, SplitsPaths) {
    const PathCase cases[] = {
        {"C:\\dir\\cam12.avi", "C:", "\\dir\\", "cam12", ".avi", "cam", "12", 12},
        {"/media/news/clip007.mov", "", "/media/news/", "clip007", ".mov", "clip", "007", 7},
        {"plain", "", "", "plain", "", "plain", "", 0},
        {"a/b.c/file", "", "a/b.c/", "file", "", "file", "", 0},
        {"2024.txt", "", "", "2024", ".txt", "", "2024", 2024},
        {"x/archive.tar.gz", "", "x/", "archive.tar", ".gz", "archive.tar", "", 0},
        {"", "", "", "", "", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const aPathInfo p{aStrd(c.path)};
        EXPECT_EQ(p.Drive.Str(), c.drive);
        EXPECT_EQ(p.Folder.Str(), c.folder);
        EXPECT_EQ(p.Name.Str(), c.name);
        EXPECT_EQ(p.Extension.Str(), c.extension);
        EXPECT_EQ(p.Base.Str(), c.base);
        EXPECT_EQ(p.Digits.Str(), c.digits);
        EXPECT_EQ(p.Number, c.number);
        EXPECT_EQ(p.FileName().Str(), std::string(c.name) + c.extension);
        EXPECT_EQ(p.PathWithoutExtension().Str() + c.extension, c.path);
    }
}

} // namespace
