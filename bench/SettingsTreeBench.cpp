// Changed() and its commit pass on a settings tree of about 1,000 active nodes: one branch "Bench"
// under the top node, 10 groups of 9 subgroups of 10 integer leaves (1,001 nodes), each node with one
// change-list closure and one update subscriber.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "aClEntry.h"
#include "aClInt.h"
#include "aClNode.h"
#include "aClRoot.h"

namespace {

int64_t Heard = 0;
void Count(void*, aClNode*) {
    ++Heard;
}

struct BenchTree {
    aClEntry Branch;
    std::vector<aClEntry> Leaves;

    BenchTree() {
        const aFlags active{clActive};
        Branch.DeclareTop("Bench", nullptr, active);
        Listen(Branch);
        for (int g = 0; g < 10; ++g) {
            aClEntry group;
            group.Declare(Branch, "Group" + std::to_string(g), nullptr, active);
            Listen(group);
            for (int s = 0; s < 9; ++s) {
                aClEntry sub;
                sub.Declare(group, "Sub" + std::to_string(s), nullptr, active);
                Listen(sub);
                for (int l = 0; l < 10; ++l) {
                    aClEntry& leaf = Leaves.emplace_back();
                    leaf.Declare(sub, "Leaf" + std::to_string(l), std::make_unique<aClInt>(0, 0, 1000000),
                                 active);
                    Listen(leaf);
                }
            }
        }
        aClRoot::Get().Start();
    }
    static void Listen(aClEntry& e) {
        AddBack(e.Node->ChangeList, Count, nullptr);
        e.Subscribe(Count, nullptr);
    }
};

BenchTree& Tree() {
    static BenchTree tree;
    return tree;
}

// One leaf changes and reports it: its change list and four ancestors', then a commit pass down the
// one marked path.
void BM_ChangedOneLeaf(benchmark::State& state) {
    BenchTree& tree = Tree();
    const auto n = static_cast<int32_t>(tree.Leaves.size());
    int32_t i = 0, v = 0;
    Heard = 0;
    for (auto _ : state) {
        tree.Leaves[i].SetIntAndNotify(++v);
        i = (i + 37) % n;
    }
    state.counters["closures/op"] = benchmark::Counter(static_cast<double>(Heard) / state.iterations());
}
BENCHMARK(BM_ChangedOneLeaf);

// N leaves spread over the tree collect their marks, then one Changed() runs the commit pass that
// delivers all of them.
void BM_ChangedAfterMarks(benchmark::State& state) {
    BenchTree& tree = Tree();
    const auto n = static_cast<int32_t>(tree.Leaves.size());
    const auto marked = static_cast<int32_t>(state.range(0));
    const int32_t stride = n / marked;
    int32_t v = 0;
    Heard = 0;
    for (auto _ : state) {
        ++v;
        for (int32_t k = 0; k < marked; ++k)
            tree.Leaves[k * stride].SetInt(v);
        tree.Leaves[0].Changed();
    }
    state.counters["closures/op"] = benchmark::Counter(static_cast<double>(Heard) / state.iterations());
    state.SetItemsProcessed(state.iterations() * marked);
}
BENCHMARK(BM_ChangedAfterMarks)->Arg(10)->Arg(100)->Arg(900);

// The inherited state of the branch flips, so the commit pass visits all 1,001 nodes and runs every
// update list.
void BM_CommitWholeTreeToggled(benchmark::State& state) {
    BenchTree& tree = Tree();
    aClNode* branch = tree.Branch.Node;
    Heard = 0;
    for (auto _ : state) {
        if (branch->Flags.Test(clForceState))
            branch->Flags.Clear(clForceState);
        else
            branch->Flags.Set(clForceState);
        tree.Branch.SetAndNotify({});
    }
    state.counters["closures/op"] = benchmark::Counter(static_cast<double>(Heard) / state.iterations());
}
BENCHMARK(BM_CommitWholeTreeToggled);

} // namespace
