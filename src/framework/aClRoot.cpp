/*
 * The single root, created on demand through a file-local pointer. Start and Stop switch the tree
 * between collecting marks and delivering changes.
 */
#include "aClRoot.h"

#include "aClNode.h"
#include "aClString.h"

namespace {
aClRoot* Instance = nullptr;
} // namespace

aClRoot& aClRoot::Get() {
    if (!Instance) Instance = new aClRoot;
    return *Instance;
}

aClRoot::aClRoot() {
    // Built from the nodes directly: the entry operations would ask for the root being built.
    Top.Node = new aClNode(aStrd());
    // clChildChanged lets the first commit pass descend from the top even when no child reported a
    // change.
    Top.Node->Flags = aFlags{clActive, clChildChanged};
    Script.Node = Top.Node->FindOrCreate("Script");
    Script.Node->Install(std::make_unique<aClString>(), aFlags{});
}

aClRoot::~aClRoot() {
    Clear(StartList);
    Clear(StopList);
    delete Top.Node;
}

void aClRoot::Start() {
    if (Started) return;
    Invoke(StartList, nullptr);
    // Start closures ran with the lock still raised, so their changes only collected marks that
    // this pass now delivers.
    Lock = 0;
    Top.Node->Commit(false);
    Clear(StartList);
    Started = true;
}

void aClRoot::Stop() {
    if (!Started) return;
    Invoke(StopList, nullptr);
    Clear(StopList);
    ++Lock;
    Started = false;
}

void aClRoot::ResetForTesting() {
    delete Instance;
    Instance = nullptr;
}
