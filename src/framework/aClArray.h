#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>

#include "aClValue.h"
#include "tArray.h"

// A list of signed 32-bit integers (window positions, column widths). Its text is the integers in
// decimal separated by one space; Text() is a ring temporary. It has no default of its own: its default
// text is its text, and Reset() does nothing. A text beyond the ring's 9999 characters is cut there.
class aClArray : public aClValue {
public:
    // At most this many integers are taken by SetItems.
    static constexpr int32_t MaxSetItems = 16;

    tFindArray<int32_t> Items{20};

    aClArray() = default;

    std::unique_ptr<aClValue> NewSame() const override;
    aStrd Text() const override;
    aStrd DefaultText() const override;
    // Reads the integers of a text in order into the list from index 0: the list never shrinks, and a
    // word that is not a number keeps the integer at its place (or appends 0). Blanks and control
    // characters (codes 0..31) separate words.
    void SetText(aStrd text) override;
    // Another aClArray: its integers; anything else: its text.
    void Assign(const aClValue& other) override;
    void Reset() override;
    aClValue* CopyFrom(const aClValue& other) override;

    // Empties the list, then appends the integers in order up to the first one equal to INT32_MIN (not
    // stored); at most MaxSetItems of them.
    void SetItems(std::span<const int32_t> items);
    template <std::convertible_to<int32_t>... T>
    requires(sizeof...(T) <= MaxSetItems) void SetItems(T... items) {
        const std::array<int32_t, sizeof...(T)> list{static_cast<int32_t>(items)...};
        SetItems(std::span<const int32_t>(list));
    }
};
