#pragma once

#include <cstdint>
#include <limits>

#include "aClValue.h"

// A signed 32-bit integer setting with a default and a range [Min, Max]. Every value it takes is
// clamped: first above Max gives Max, then below Min gives Min (so Min wins when Min > Max).
// Its text is plain decimal ("-12"); Text() and DefaultText() are ring temporaries.
class aClInt : public aClValue {
public:
    int32_t Value = 0;
    int32_t Default = 0;
    int32_t Min = std::numeric_limits<int32_t>::min();
    int32_t Max = std::numeric_limits<int32_t>::max();

    // Value 0, default 0, the full 32-bit range.
    aClInt() = default;
    // The bounds as given; value and default both v clamped.
    aClInt(int32_t v, int32_t min, int32_t max);

    std::unique_ptr<aClValue> NewSame() const override;
    aStrd Text() const override;
    aStrd DefaultText() const override;
    // "on"/"true" give 1 and "off"/"false" give 0 (whole text, ASCII case ignored); otherwise an
    // optional "-" and digits from the first character, the rest ignored. No digit keeps the value
    // (leading blanks are not skipped).
    void SetText(aStrd text) override;
    // Another aClInt: its value (clamped to this range); anything else: its text.
    void Assign(const aClValue& other) override;
    void Reset() override;
    // Another aClInt: value, default and range. Anything else: the full range, the default read from
    // its default text, then the value read from its text.
    aClValue* CopyFrom(const aClValue& other) override;
    void SetInt(int32_t v) override;

    int32_t Clamp(int32_t v) const;
};
