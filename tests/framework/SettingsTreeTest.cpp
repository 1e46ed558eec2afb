/*
 * Tests the setting value kinds (aClInt, aClString, aClArray) and the node tree that aClRoot
 * holds. The tree tests cover declaring, ordering, deleting and marking nodes, and the closure
 * lists that run when a value changes. The root starts locked, and while locked only change lists
 * run. Start runs the start list, unlocks the root, and does a commit pass that delivers
 * subscriber updates along active nodes. Stop runs the stop list and locks the root again.
 * Listeners record "tag:node " in a shared log so that each test can compare the exact order of
 * notifications.
 */
#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "aClArray.h"
#include "aClEntry.h"
#include "aClInt.h"
#include "aClNode.h"
#include "aClRoot.h"
#include "aClString.h"

namespace {

// Turns an aStrd into std::string so that gtest can compare it and print it.
std::string Str(aStrd text) {
    return text.Str();
}

// ---- values ----

TEST(SettingsValue, IntConstructionClampsUpperBoundFirst) {
    // With Min above Max, the value is first cut to Max and then raised to Min. For example, 5 in
    // [10, 1] becomes min(5, 1) = 1, then max(1, 10) = 10.
    struct Case {
        int32_t V, Min, Max, Expected;
    };
    const Case cases[] = {{5, 10, 1, 10}, {50, 0, 10, 10}, {-3, 0, 10, 0}, {-7, -9, 10, -7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.V << " in [" << c.Min << ", " << c.Max << "]");
        aClInt v(c.V, c.Min, c.Max);
        EXPECT_EQ(v.Value, c.Expected);
        EXPECT_EQ(v.Default, c.Expected);
        EXPECT_EQ(Str(v.Text()), std::to_string(c.Expected));
    }
}

// On, off, true and false are read in any case as 1 and 0. Numbers are clamped, so "12abc" reads
// 12 and becomes 10. Text that starts with no number, including text with a leading blank, keeps
// 3. SetText never changes Default.
TEST(SettingsValue, IntReadsText) {
    struct Case {
        const char* Text;
        int32_t Expected;
    };
    // Starts at 3 in [-5, 10].
    const Case cases[] = {
        {"ON", 1}, {"off", 0}, {"TrUe", 1}, {"False", 0},  {"7", 7},    {"-4", -4}, {"-", 3},
        {"x", 3},  {"", 3},    {" 5", 3},   {"12abc", 10}, {"-70", -5}, {"onx", 3}, {"2 3", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        aClInt v(3, -5, 10);
        v.SetText(c.Text);
        EXPECT_EQ(v.Value, c.Expected);
        EXPECT_EQ(v.Default, 3);
    }
}

TEST(SettingsValue, IntTakesOverOtherValues) {
    aClInt number(3, 0, 10);
    // Assign clamps to this value's own range, while CopyFrom below also takes over the source's
    // default and range.
    number.Assign(aClInt(50, 0, 100));
    EXPECT_EQ(number.Value, 10) << "Assign keeps this value's range";

    aClInt copy(3, 0, 10);
    EXPECT_EQ(copy.CopyFrom(aClInt(-20, -50, -10)), &copy);
    EXPECT_EQ(copy.Value, -20);
    EXPECT_EQ(copy.Default, -20);
    EXPECT_EQ(copy.Min, -50);
    EXPECT_EQ(copy.Max, -10);

    aClString text("4");
    text.SetText("500");
    aClInt fromText(3, 0, 10);
    fromText.CopyFrom(text);
    // The string's default "4" becomes the new default, which is why Reset below returns to 4.
    EXPECT_EQ(fromText.Value, 500) << "a copy from text takes the full range";
    EXPECT_EQ(fromText.Default, 4);
    fromText.Reset();
    EXPECT_EQ(fromText.Value, 4);

    // NewSame gives a new aClInt of the same kind, holding 0 over the full int32 range rather than
    // a copy of the source.
    const std::unique_ptr<aClValue> same = aClInt(3, 0, 10).NewSame();
    auto* fresh = dynamic_cast<aClInt*>(same.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Value, 0);
    EXPECT_EQ(fresh->Min, INT32_MIN);
    EXPECT_EQ(fresh->Max, INT32_MAX);
}

TEST(SettingsValue, StringKeepsCurrentAndDefault) {
    aClString text("abc");
    text.SetText("xyz");
    EXPECT_EQ(Str(text.Text()), "xyz");
    EXPECT_EQ(Str(text.DefaultText()), "abc");
    text.Reset();
    EXPECT_EQ(Str(text.Text()), "abc");

    aClInt number(5, 0, 10);
    number.SetInt(8);
    // CopyFrom on a string takes both the int's current text and its default text.
    text.CopyFrom(number);
    EXPECT_EQ(Str(text.Text()), "8");
    EXPECT_EQ(Str(text.DefaultText()), "5");
    text.Assign(text);
    EXPECT_EQ(Str(text.Text()), "8");
}

TEST(SettingsValue, ArrayReadsText) {
    struct Case {
        const char* Label;
        std::vector<int32_t> Before;
        std::string Text;
        const char* Expected;
    };
    // SetText overwrites items from the front, one word at a time, and keeps any items the text
    // does not reach. A word that is not a number keeps the old item, or appends 0 past the end.
    // An array has no separate default, so the default text always equals the current text.
    const Case cases[] = {
        {"text of the list", {10, -3, 0}, "", "10 -3 0"},
        {"leading blanks, fewer numbers: the rest stays", {10, -3, 0}, "  7", "7 -3 0"},
        {"four numbers into an empty list", {}, "1 22 -3 4", "1 22 -3 4"},
        {"longer text appends", {1}, "5 6 7", "5 6 7"},
        {"a word that is no number keeps the old integer or appends 0", {10, -3}, "x 5 y", "10 5 0"},
        {"letters after digits are skipped", {}, "12abc 4", "12 4"},
        {"a lone minus keeps the old integer", {10, -3}, "- 9", "10 9"},
        {"control characters separate words",
         {10, -3, 0},
         std::string("4\x01"
                     "5\x1f\t6"),
         "4 5 6"},
        {"only control characters change nothing", {10}, std::string("\x01\x02\n"), "10"},
        {"a NUL byte separates too",
         {},
         std::string("1\0"
                     "2",
                     3),
         "1 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        aClArray list;
        list.SetItems(std::span<const int32_t>(c.Before));
        list.SetText(aStrd(c.Text));
        EXPECT_EQ(Str(list.Text()), c.Expected);
        EXPECT_EQ(Str(list.DefaultText()), c.Expected);
    }
}

TEST(SettingsValue, ArraySetItemsStopsAtInt32MinAndAtSixteen) {
    aClArray list;
    list.SetText("9 9 9 9 9");
    // INT32_MIN ends the item list, so only 1 and 2 are kept.
    list.SetItems(1, 2, INT32_MIN, 5);
    EXPECT_EQ(Str(list.Text()), "1 2");
    list.SetItems();
    EXPECT_EQ(Str(list.Text()), "");
    std::vector<int32_t> many(20, 7);
    list.SetItems(std::span<const int32_t>(many));
    // Twenty items are given, but the list keeps sixteen.
    EXPECT_EQ(list.Items.Count, 16);
    list.SetItems(INT32_MAX, -1);
    EXPECT_EQ(Str(list.Text()), "2147483647 -1");
}

TEST(SettingsValue, ArrayTakesOverOtherValues) {
    aClArray source;
    source.SetItems(4, 5, 6);
    aClArray list;
    list.SetItems(1, 2, 3, 4, 5);
    list.Assign(source);
    EXPECT_EQ(Str(list.Text()), "4 5 6");
    list.Assign(list);
    EXPECT_EQ(Str(list.Text()), "4 5 6");
    list.Reset();
    EXPECT_EQ(Str(list.Text()), "4 5 6") << "an array has no default to go back to";
    // The text "8" has a single word, so only the first item changes.
    list.CopyFrom(aClString("8"));
    EXPECT_EQ(Str(list.Text()), "8 5 6");
}

// ---- the tree ----

// Appends "tag:node " to a log when its closure runs.
struct Listener {
    std::string* Log;
    std::string Tag;
};

// A null node logs "-", which is what the start list receives.
void Hear(void* user, aClNode* node) {
    auto* listener = static_cast<Listener*>(user);
    *listener->Log += listener->Tag + ":" + (node ? node->Name.Str() : "-") + " ";
}

class SettingsTree : public testing::Test {
protected:
    // aClRoot::Get returns one shared root, so it is reset before and after each test to keep
    // tests independent.
    void SetUp() override {
        aClRoot::ResetForTesting();
        Root = &aClRoot::Get();
        Top = Root->Top;
    }
    void TearDown() override { aClRoot::ResetForTesting(); }

    // Listeners live in a deque so that the pointers handed to closures stay valid when more
    // listeners are added.
    Listener* Make(const std::string& tag) { return &Listeners.emplace_back(Listener{&Log, tag}); }
    // Listens on the change list without hiding other listeners (Bind would).
    void OnChange(const aClEntry& e, const std::string& tag) { AddBack(e.Node->ChangeList, Hear, Make(tag)); }
    void OnUpdate(aClEntry& e, const std::string& tag) { e.Subscribe(Hear, Make(tag)); }
    // Returns the log collected so far and clears it for the next check.
    std::string TakeLog() { return std::exchange(Log, std::string()); }

    aClRoot* Root = nullptr;
    aClEntry Top;
    std::string Log;
    std::deque<Listener> Listeners;
};

bool Has(const aClEntry& e, int bit) {
    return e.Node->Flags.Test(bit);
}

std::string ChildNames(const aClNode* node) {
    std::string names;
    for (const aClNode* child = node->FirstChild; child; child = child->Next)
        names += child->Name.Str() + " ";
    return names;
}

TEST_F(SettingsTree, RootHasTopAndScriptAndStartsLocked) {
    EXPECT_EQ(&aClRoot::Get(), Root) << "a second Get creates nothing";
    // Top begins with clActive and clChildChanged. Script is its child, holding a string value and
    // no flags, and the root starts locked (Lock is 1) and not started.
    EXPECT_EQ(Top.Node->Flags, (aFlags{clActive, clChildChanged}));
    EXPECT_EQ(Top.Node->Parent, nullptr);
    EXPECT_EQ(Root->Script.Node->Parent, Top.Node);
    EXPECT_EQ(Str(Root->Script.Node->Name), "Script");
    EXPECT_NE(dynamic_cast<aClString*>(Root->Script.Node->Value.get()), nullptr);
    EXPECT_EQ(Root->Script.Node->Flags, aFlags{});
    EXPECT_EQ(Root->Lock, 1);
    EXPECT_FALSE(Root->Started);
}

TEST_F(SettingsTree, DeclaringAgainKeepsTheLoadedValueWithTheNewDefault) {
    struct Case {
        const char* Label;
        std::function<std::unique_ptr<aClValue>()> First;
        const char* Loaded;
        int32_t Expected;
    };
    // Declaring again keeps the loaded text but takes the new value's default and range. In the
    // third case, "7" loaded into the new int range [0, 1] clamps to 1.
    const Case cases[] = {
        {"int loaded 0", [] { return std::make_unique<aClInt>(1, 0, 1); }, "0", 0},
        {"string loaded 0", [] { return std::make_unique<aClString>(); }, "0", 0},
        {"loaded text beyond the new range", [] { return std::make_unique<aClString>(); }, "7", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        aClEntry group, again, first, second;
        group.DeclareTop("Settings", nullptr, aFlags{clKey});
        again.DeclareTop("Settings", nullptr, aFlags{clKey});
        EXPECT_EQ(group.Node, again.Node);

        first.Declare(group, "Flag", c.First(), aFlags{clStoreUser});
        first.SetText(c.Loaded);
        EXPECT_TRUE(Has(first, clChanged));
        second.Declare(again, "Flag", std::make_unique<aClInt>(1, 0, 1), aFlags{clStoreUser, clActive});
        EXPECT_EQ(second.Node, first.Node);
        EXPECT_EQ(second.Int(), c.Expected);
        EXPECT_EQ(Str(second.Node->Value->DefaultText()), "1");
        EXPECT_EQ(second.Node->Flags, (aFlags{clStoreUser, clActive})) << "the flag set is replaced";

        // Declaring with a null value drops the node's value, so its text reads empty.
        second.Declare(group, "Flag", nullptr, aFlags{});
        EXPECT_EQ(second.Node->Value, nullptr);
        EXPECT_EQ(Str(second.Text()), "");
        // The root is reset between cases so that each case declares "Settings" from scratch.
        aClRoot::ResetForTesting();
        Top = aClRoot::Get().Top;
    }
}

TEST_F(SettingsTree, ChildrenKeepOrderAndOwnTheirNames) {
    aClEntry group, a, b, c;
    group.DeclareTop("Group", nullptr, aFlags{});
    std::string name = "Alpha";
    a.Declare(group, name, nullptr, aFlags{});
    name = "Bravo";
    b.Declare(group, name, nullptr, aFlags{});
    name = "Charlie";
    c.Declare(group, name, nullptr, aFlags{});
    // The name buffer is changed after declaring, so the names checked below show that each node
    // keeps its own copy.
    name.assign(40, 'z');
    EXPECT_EQ(ChildNames(group.Node), "Alpha Bravo Charlie ");
    // The back link of the first child is what gives LastChild in constant time.
    EXPECT_EQ(group.Node->FirstChild->Previous, c.Node) << "the first child points back at the last";
    EXPECT_EQ(group.Node->LastChild(), c.Node);
    EXPECT_EQ(c.Node->Name.Hash, HashOf("Charlie"));

    aClEntry found, other;
    found.Attach(group, "Bravo");
    EXPECT_EQ(found.Node, b.Node);
    // Attach finds a child by exact name or appends a new one, so "bravo" becomes a fourth child
    // at the end.
    other.Attach(group, "bravo");
    EXPECT_NE(other.Node, b.Node) << "names are case-sensitive";
    EXPECT_EQ(group.Node->LastChild(), other.Node);

    // Attach leaves value and flags alone.
    b.Declare(group, "Bravo", std::make_unique<aClInt>(4, 0, 9), aFlags{clStoreUser});
    found.Attach(group, "Bravo");
    EXPECT_EQ(found.Int(), 4);
    EXPECT_EQ(found.Node->Flags, aFlags{clStoreUser});

    aClEntry none, child;
    child.Declare(none, "Orphan", std::make_unique<aClInt>(), aFlags{});
    EXPECT_EQ(child.Node, nullptr) << "declaring under an empty entry declares nothing";
}

TEST_F(SettingsTree, DestroyingANodeRelinksItsSiblings) {
    struct Case {
        int Victim;
        const char* Left;
    };
    const Case cases[] = {{0, "B C "}, {1, "A C "}, {2, "A B "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Left);
        aClEntry group, kids[3];
        group.DeclareTop("Group" + std::to_string(c.Victim), nullptr, aFlags{});
        for (int i = 0; i < 3; ++i)
            kids[i].Declare(group, std::string(1, static_cast<char>('A' + i)), nullptr, aFlags{});
        // Deleting a child unlinks it, and the first child's back link must move to the new last
        // child. With two children left, Previous and Next both name the second.
        delete kids[c.Victim].Node;
        EXPECT_EQ(ChildNames(group.Node), c.Left);
        const aClNode* first = group.Node->FirstChild;
        EXPECT_EQ(first->Previous, first->Next) << "the first child points back at the new last";
        EXPECT_EQ(first->Next->Previous, first);
        EXPECT_EQ(first->Next->Next, nullptr);
    }

    // A subtree goes with its closures; the only child leaves its parent childless.
    aClEntry parent, branch, leaf;
    parent.DeclareTop("Parent", nullptr, aFlags{});
    branch.Declare(parent, "Branch", std::make_unique<aClString>("x"), aFlags{});
    leaf.Declare(branch, "Leaf", std::make_unique<aClInt>(), aFlags{});
    branch.Bind(Hear, Make("b"));
    leaf.Subscribe(Hear, Make("l"));
    leaf.Bind(Hear, Make("l"));
    // Three closures hang off the deleted subtree: the Bind on Branch, and the Subscribe and Bind
    // on Leaf. All three must return to the pool.
    const int32_t free = aClClosurePool::FreeCount();
    delete branch.Node;
    EXPECT_EQ(parent.Node->FirstChild, nullptr);
    EXPECT_EQ(aClClosurePool::FreeCount(), free + 3);
}

TEST_F(SettingsTree, MarkingChangedStopsAtTheFirstMarkedAncestor) {
    aClEntry g, h, leaf, quiet;
    g.DeclareTop("G", nullptr, aFlags{clActive});
    h.Declare(g, "H", nullptr, aFlags{clActive});
    leaf.Declare(h, "Leaf", std::make_unique<aClInt>(), aFlags{clActive});
    quiet.Declare(h, "Quiet", std::make_unique<aClInt>(), aFlags{});
    EXPECT_FALSE(Has(g, clChildChanged));
    EXPECT_FALSE(Has(leaf, clChanged)) << "declaring replaces the flags";

    // SetInt marks the node clChanged. Only nodes with clActive go on to mark their ancestors with
    // clChildChanged.
    quiet.SetInt(3);
    EXPECT_TRUE(Has(quiet, clChanged));
    EXPECT_FALSE(Has(h, clChildChanged)) << "a node without clActive marks no ancestor";

    // Marking H in advance shows that the upward walk stops there and never reaches G.
    h.Node->Flags.Set(clChildChanged);
    leaf.SetInt(3);
    EXPECT_TRUE(Has(leaf, clChanged));
    EXPECT_FALSE(Has(g, clChildChanged)) << "the walk stops at the first marked ancestor";

    h.Node->Flags.Clear(clChildChanged);
    leaf.SetInt(4);
    EXPECT_TRUE(Has(h, clChildChanged));
    EXPECT_TRUE(Has(g, clChildChanged));
    // An ancestor gets clChildChanged, never clChanged.
    EXPECT_FALSE(Has(h, clChanged));
}

// G (active) holds Leaf (active), Quiet (no flags) and Hidden (no flags) holding Deep (active).
class SettingsTreeBranch : public SettingsTree {
protected:
    void SetUp() override {
        SettingsTree::SetUp();
        g.DeclareTop("G", nullptr, aFlags{clActive});
        leaf.Declare(g, "Leaf", std::make_unique<aClInt>(0, 0, 100), aFlags{clActive});
        quiet.Declare(g, "Quiet", std::make_unique<aClInt>(0, 0, 100), aFlags{});
        hidden.Declare(g, "Hidden", nullptr, aFlags{});
        deep.Declare(hidden, "Deep", std::make_unique<aClInt>(0, 0, 100), aFlags{clActive});
        // Script's and Top's change lists catch every notification, so the log shows how far each
        // change climbs.
        OnChange(Root->Script, "script");
        OnChange(Top, "top");
        for (aClEntry* e : {&g, &leaf, &quiet, &hidden, &deep}) {
            const std::string name = e->Node->Name.Str();
            OnChange(*e, name);
            OnUpdate(*e, "upd" + name);
        }
        OnUpdate(Top, "updTop");
    }
    aClEntry g, leaf, quiet, hidden, deep;
};

TEST_F(SettingsTreeBranch, BeforeStartOnlyChangeListsRunAndStartDeliversOnce) {
    AddFront(Root->StartList, Hear, Make("start"));
    leaf.SetIntAndNotify(5);
    deep.SetIntAndNotify(6);
    quiet.SetIntAndNotify(7);
    // While the root is locked, each change runs the change lists of its node and of each ancestor
    // up to Top. Script and subscribers are not called.
    EXPECT_EQ(TakeLog(), "Leaf:Leaf G:Leaf top:Leaf Deep:Deep Hidden:Deep G:Deep top:Deep Quiet:Quiet ");

    Root->Start();
    // Start runs the start list, then makes one commit pass that updates changed nodes reachable
    // through active ancestors, and clears their marks.
    EXPECT_EQ(TakeLog(), "start:- updLeaf:Leaf ") << "Deep hangs below a node without clActive";
    EXPECT_EQ(Root->Lock, 0);
    EXPECT_TRUE(Root->StartList.Empty());
    EXPECT_FALSE(Has(g, clChildChanged));
    EXPECT_FALSE(Has(leaf, clChanged));

    // A second Start finds nothing to run.
    Root->Start();
    EXPECT_EQ(TakeLog(), "");

    leaf.SetIntAndNotify(8);
    // Once started, Script runs first, then the change lists up the tree, then the commit pass
    // delivers the update.
    EXPECT_EQ(TakeLog(), "script:Leaf Leaf:Leaf G:Leaf top:Leaf updLeaf:Leaf ");
    EXPECT_EQ(leaf.Int(), 8);
}

TEST_F(SettingsTreeBranch, ChangedOnANodeWithoutClActiveStaysLocal) {
    Root->Start();
    TakeLog();
    quiet.SetIntAndNotify(1);
    // Quiet lacks clActive, so no ancestor is marked and no commit pass runs. That leaves its
    // clChanged set.
    EXPECT_EQ(TakeLog(), "script:Quiet Quiet:Quiet ");
    EXPECT_TRUE(Has(quiet, clChanged)) << "no commit pass ran";
}

void ChangeLeafInside(void* user, aClNode*) {
    auto* entries = static_cast<aClEntry*>(user);
    entries[0].SetIntAndNotify(entries[0].Int() + 1);
    entries[1].SetIntAndNotify(entries[1].Int() + 1);
}

TEST_F(SettingsTreeBranch, ChangesFromInsideAClosureShareTheOuterCommitPass) {
    // ChangeLeafInside bumps both entries from inside Trigger's change list, between the "before"
    // and "after" listeners.
    aClEntry both[2] = {leaf, deep};
    aClEntry trigger;
    trigger.Declare(g, "Trigger", std::make_unique<aClInt>(), aFlags{clActive});
    OnChange(trigger, "before");
    AddBack(trigger.Node->ChangeList, ChangeLeafInside, both);
    OnChange(trigger, "after");
    Root->Start();
    TakeLog();

    trigger.SetIntAndNotify(1);
    // The nested changes run their change lists at once but call neither Script nor a commit pass
    // of their own. The single outer pass delivers updLeaf once, and Deep gets no update because
    // Hidden is not active.
    EXPECT_EQ(TakeLog(), "script:Trigger before:Trigger "
                         "Leaf:Leaf G:Leaf top:Leaf Deep:Deep Hidden:Deep G:Deep top:Deep "
                         "after:Trigger G:Trigger top:Trigger updLeaf:Leaf ");
    EXPECT_EQ(leaf.Int(), 1);
    EXPECT_EQ(Root->Lock, 0);
}

TEST_F(SettingsTreeBranch, ForcedStateVisitsTheSubtreeOnceWhenItFlips) {
    // With clForceState set, Start flips G's state, and the commit pass visits G and its active
    // subtree once, then clears clToggled.
    g.Node->Flags.Set(clForceState);
    Root->Start();
    EXPECT_EQ(TakeLog(), "updG:G updLeaf:Leaf ") << "the toggled state reaches every active node";
    EXPECT_TRUE(Has(g, clState));
    EXPECT_FALSE(Has(g, clToggled));

    leaf.SetIntAndNotify(2);
    // The state did not flip this time, so G is not updated again.
    EXPECT_EQ(TakeLog(), "script:Leaf Leaf:Leaf G:Leaf top:Leaf updLeaf:Leaf ");

    // Clearing clForceState flips the state back, so the next commit visits G again.
    g.Node->Flags.Clear(clForceState);
    leaf.SetIntAndNotify(3);
    EXPECT_EQ(TakeLog(), "script:Leaf Leaf:Leaf G:Leaf top:Leaf updG:G updLeaf:Leaf ");
    EXPECT_FALSE(Has(g, clState));
}

TEST_F(SettingsTreeBranch, StopRunsTheStopListOnceAndLocksAgain) {
    struct SelfRemover {
        aClRoot* Root;
        std::string* Log;
        char Name;
    };
    // Each closure removes itself from the stop list while that list is running. The log shows
    // that each one still runs exactly once.
    auto removeSelf = [](void* user, aClNode*) {
        auto* me = static_cast<SelfRemover*>(user);
        *me->Log += me->Name;
        Remove(me->Root->StopList, nullptr, me);
    };
    SelfRemover removers[3] = {{Root, &Log, 'a'}, {Root, &Log, 'b'}, {Root, &Log, 'c'}};
    for (SelfRemover& r : removers)
        AddBack(Root->StopList, removeSelf, &r);

    // Before Start, Stop runs nothing.
    Root->Stop();
    EXPECT_EQ(TakeLog(), "") << "not started yet";
    Root->Start();
    TakeLog();
    Root->Stop();
    EXPECT_EQ(TakeLog(), "abc");
    EXPECT_TRUE(Root->StopList.Empty());
    EXPECT_EQ(Root->Lock, 1);
    EXPECT_FALSE(Root->Started);

    // After Stop the root behaves as it did before Start: only change lists run.
    leaf.SetIntAndNotify(9);
    EXPECT_EQ(TakeLog(), "Leaf:Leaf G:Leaf top:Leaf ") << "locked again: no Script, no commit pass";
    Root->Stop();
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(SettingsTree, EntryOperationsFollowTheValueKind) {
    aClEntry text, number, list, group, empty;
    text.DeclareString(Top, "Text", aFlags{});
    number.DeclareTop("Number", std::make_unique<aClInt>(5, 0, 10), aFlags{});
    list.DeclareArray(Top, "List", aFlags{});
    group.DeclareTop("Group", nullptr, aFlags{});

    // A string reads as 0 through Int, but SetInt still writes the number as text and marks the
    // node changed.
    EXPECT_EQ(text.Int(), 0);
    text.SetInt(7);
    EXPECT_EQ(Str(text.Text()), "7");
    EXPECT_EQ(text.Int(), 0);
    EXPECT_TRUE(Has(text, clChanged));

    number.SetInt(70);
    EXPECT_EQ(number.Int(), 10);
    number.SetText("2");
    EXPECT_EQ(Str(number.Text()), "2");
    number.Reset();
    EXPECT_EQ(number.Int(), 5);

    list.SetItems(3, 4);
    // An index outside the items, or an Item call on a value that is not an array, reads 0.
    EXPECT_EQ(list.Item(1), 4);
    EXPECT_EQ(list.Item(2), 0);
    EXPECT_EQ(list.Item(-1), 0);
    EXPECT_TRUE(Has(list, clChanged));
    EXPECT_EQ(number.Item(0), 0);

    group.SetItems(1, 2);
    EXPECT_FALSE(Has(group, clChanged)) << "SetItems on another kind does nothing";
    EXPECT_EQ(Str(group.Text()), "");
    EXPECT_EQ(group.Int(), 0);
    // SetText on a node without a value stores nothing, yet still marks the node changed.
    group.SetText("x");
    EXPECT_TRUE(Has(group, clChanged)) << "a node without value is still marked";

    // An entry that holds no node reads empty and ignores everything.
    empty.SetAndNotify("x");
    empty.SetIntAndNotify(1);
    empty.ResetAndNotify();
    empty.SetItems(1);
    empty.Bind(Hear, Make("never"));
    empty.Subscribe(Hear, Make("never"));
    empty.Unsubscribe(nullptr);
    EXPECT_EQ(Str(empty.Text()), "");
    EXPECT_EQ(empty.Int(), 0);
    EXPECT_EQ(empty.Item(0), 0);
}

TEST_F(SettingsTree, BindHidesEarlierHandlersAndSubscribersRunInOrder) {
    aClEntry command, setting;
    command.DeclareString(Top, "CallAbout", aFlags{});
    command.Bind(Hear, Make("default"));
    // Bind hides the earlier handler, so only "window" runs.
    command.Bind(Hear, Make("window"));
    command.SetAndNotify("arg");
    EXPECT_EQ(TakeLog(), "window:CallAbout ");
    EXPECT_EQ(Str(command.Text()), "arg");

    setting.DeclareTop("Scale", std::make_unique<aClInt>(100, 80, 200), aFlags{clActive});
    Listener* first = Make("first");
    // Subscribers run in the order they subscribed, and a listener added twice runs twice.
    setting.Subscribe(Hear, first);
    setting.Subscribe(Hear, Make("second"));
    setting.Subscribe(Hear, first);
    // Start alone delivers nothing, because nothing has changed yet.
    Root->Start();
    EXPECT_EQ(TakeLog(), "");
    setting.SetIntAndNotify(120);
    EXPECT_EQ(TakeLog(), "first:Scale second:Scale first:Scale ");

    // Unsubscribing a listener removes both of its subscriptions, so only "second" runs.
    // ResetAndNotify returns the value to its default of 100.
    setting.Unsubscribe(first);
    setting.ResetAndNotify();
    EXPECT_EQ(TakeLog(), "second:Scale ");
    EXPECT_EQ(setting.Int(), 100);
}

} // namespace
