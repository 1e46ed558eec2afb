/*
 * Picks the program's instance number and takes the matching lock through an InstanceLock. The
 * constructor either reads the number from a "#" first argument and tries that one lock, or walks
 * numbers upward from 1 until a lock is not in use. The number is stored in InstanceNumber and in
 * the window. A lock actually taken registers Raise as its listener, with the window as the value
 * passed back to it.
 */
#include "TOnlyMany.h"

#include "InstanceLock.h"
#include "TextFunctions.h"
#include "aScanString.h"
#include "aString.h"
#include "aTempString.h"

int32_t InstanceNumber = 0;

namespace {
// More copies than any station runs; the guard never loops forever on a lock that always reads as taken.
constexpr int32_t MaxNumber = 100000;
} // namespace

aStrd TOnlyMany::LockName(aStrd className, int32_t number) {
    // Room for the class name, the "#" and the digits of any int32 number.
    aTempString name(className.Len + 12);
    name.Add(className).Add('#').Add(IntText(number));
    return name.Strd();
}

void TOnlyMany::Raise(void* window) {
    static_cast<aInstanceWindow*>(window)->RestoreAndRaise();
}

TOnlyMany::TOnlyMany(aInstanceWindow* window, bool exitIfRunning, std::span<const char* const> args)
    : TOnlyMany(window, exitIfRunning, args, CurrentInstanceLock()) {}

TOnlyMany::TOnlyMany(aInstanceWindow* window, bool exitIfRunning, std::span<const char* const> args,
                     InstanceLock& lock) {
    Running = false;
    const aStrd first = args.empty() ? aStrd() : aStrd(args[0]);
    if (first.Len > 0 && first[0] == '#') {
        aScanString scan(aStrd(first.Ptr + 1, first.Len - 1));
        int32_t number = scan.ReadInt(1);
        if (number < 1) number = 1;
        // Set before the window check, so a "#" argument fixes the number even without a window.
        InstanceNumber = number;
        if (!window) return;
        window->SetInstanceNumber(number);
        const tString<40> name(LockName(window->ClassName(), number));
        const LockResult result = lock.TryHold(name.Strd().View());
        // Only InUse counts as another running copy; Failed falls through and leaves Running
        // false.
        if (result == LockResult::InUse) {
            Running = true;
            lock.AskToRaise(name.Strd().View());
            if (exitIfRunning) lock.EndProcess(0);
            return;
        }
        // Failed leaves this copy with the number but no listener for raise requests.
        if (result == LockResult::Taken) lock.Listen(name.Strd().View(), &Raise, window);
        return;
    }
    if (!window) return;
    int32_t number = 1;
    LockResult result = LockResult::Failed;
    // Failed ends the walk just as Taken does; if every number up to MaxNumber - 1 is in use,
    // number ends at MaxNumber with result InUse and nothing listens.
    for (; number < MaxNumber; ++number) {
        result = lock.TryHold(LockName(window->ClassName(), number).View());
        if (result != LockResult::InUse) break;
    }
    InstanceNumber = number;
    window->SetInstanceNumber(number);
    if (result == LockResult::Taken)
        lock.Listen(LockName(window->ClassName(), number).View(), &Raise, window);
}
