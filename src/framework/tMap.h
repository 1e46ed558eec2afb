#pragma once

#include <cstdint>

// A one-shot matcher used like a switch statement:
//   tMap<aStrd, int> m(word); m.Case("a", 1); m.Case("b"); m.Case("c", 2); int v = m.Value();
// Several Case(k) in a row followed by one Case(k, v) share that value. The result is 0 when no case
// matched, or when a key matched but no value followed it.
template <class K, class V> class tMap {
public:
    K Key;
    V Val{};
    int32_t State = 0; // 0 searching, 1 key matched, 2 value taken

    explicit tMap(K key) : Key(key) {}

    tMap& Case(const K& k) {
        if (State == 0 && k == Key) State = 1;
        return *this;
    }
    tMap& Case(const K& k, const V& v) {
        Case(k);
        if (State == 1) {
            Val = v;
            State = 2;
        }
        return *this;
    }
    V Value() const { return State == 2 ? Val : V{}; }
};
