#pragma once

#include <cstdint>

#include "aClClosure.h"
#include "aClEntry.h"

// The settings tree's root: the top node, the "Script" node, the start and stop lists and the lock.
// Exactly one per process, created with its two nodes by the first Get() and never torn down.
// User-interface thread only; the lock is a re-entrancy guard, not a thread lock.
//
// Until Start() the tree is locked: changes only collect their marks, no commit pass runs and the
// "Script" node hears nothing. Start() delivers everything collected in one commit pass; Stop() locks
// the tree again (before it is saved).
class aClRoot {
public:
    aClEntry Top;             // unnamed, no value, flags clActive + clChildChanged
    aClEntry Script;          // child "Script" of the top node, an empty aClString, no flags; its change
                              // list hears every change reported while the tree is unlocked
    aClClosureList StartList; // run once by Start() with a null node, then emptied
    aClClosureList StopList;  // run once by Stop() with a null node, then emptied
    int32_t Lock = 1;         // nesting counter; 0 means unlocked
    bool Started = false;

    // The root, created on first use.
    static aClRoot& Get();

    // Runs the start list, unlocks the tree, runs the commit pass from the top node and empties the
    // start list. Only the first call after creation (or after Stop) does anything.
    void Start();
    // Runs the stop list, empties it and locks the tree again. Does nothing unless started.
    void Stop();

    // For tests only: destroys the whole tree with its closures, so that the next Get() creates a fresh
    // one. Every entry that held a node of the old tree dangles afterwards. The program never calls it.
    static void ResetForTesting();

    aClRoot(const aClRoot&) = delete;
    aClRoot& operator=(const aClRoot&) = delete;

private:
    aClRoot();
    ~aClRoot();
};
