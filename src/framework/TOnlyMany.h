#pragma once

#include <cstdint>
#include <span>

#include "aStrd.h"

class InstanceLock;

// The program's instance number: 0 until the single-instance guard has run, then at least 1. It selects
// the key the settings live under ("...\#2") and shows in the title. User-interface thread only.
extern int32_t InstanceNumber;

// What the guard needs of the main window.
class aInstanceWindow {
public:
    virtual ~aInstanceWindow() = default;
    // The window's class name; the locks are named by it, "#" and the number ("TChronelMainForm#2").
    virtual aStrd ClassName() const = 0;
    // Keeps the instance number with the window (its title shows it).
    virtual void SetInstanceNumber(int32_t number) = 0;
    // Restores the window when it is minimised and brings it to the front: another copy started for
    // this number asked for it.
    virtual void RestoreAndRaise() = 0;
};

// The single-instance guard: gives every running copy of the program an instance number, and lets a copy
// be started for one number ("#2" as its first argument): when a copy with that number runs, the new one
// asks it to raise its window and ends with exit code 0, before it loads or saves any setting.
//  - First argument "#" and a number: that number ("#abc" gives 1, a number below 1 gives 1).
//  - Otherwise: the lowest number whose lock no running copy holds (numbers of copies that ended are free
//    again; a lock that cannot be made counts as free).
// A first argument that does not begin with "#" is ignored. Without a window, a "#" argument still sets
// the number, but no lock is taken, and without "#" the number stays 0. The copy holding a number
// listens for requests to raise its window. Constructed first of all by the main window; destroying it
// does nothing (the locks are held until the process ends).
class TOnlyMany {
public:
    bool Running = false; // another copy with the same number is running

    // args: the program's arguments without the program's name. lock: the locks to use (not owned; the
    // platform's by default).
    TOnlyMany(aInstanceWindow* window, bool exitIfRunning, std::span<const char* const> args);
    TOnlyMany(aInstanceWindow* window, bool exitIfRunning, std::span<const char* const> args,
              InstanceLock& lock);

    // The name of the lock of number for a window class: class name, "#", the number. A ring temporary.
    static aStrd LockName(aStrd className, int32_t number);

private:
    static void Raise(void* window);
};
