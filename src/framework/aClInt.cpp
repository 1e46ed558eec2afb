/*
 * Integer setting whose writes go through SetInt and so through Clamp, except CopyFrom from
 * another aClInt, which takes the range along with the numbers. Texts are formatted from Value and
 * Default only when asked for.
 */
#include "aClInt.h"

#include "TextFunctions.h"
#include "aScanString.h"

aClInt::aClInt(int32_t v, int32_t min, int32_t max) : Min(min), Max(max) {
    Value = Default = Clamp(v);
}

// With Min 0 and Max 10, 15 gives 10 and -3 gives 0.
int32_t aClInt::Clamp(int32_t v) const {
    if (v > Max) v = Max;
    if (v < Min) v = Min;
    return v;
}

// A fresh full-range aClInt at 0; this one's range and default are not carried over.
std::unique_ptr<aClValue> aClInt::NewSame() const {
    return std::make_unique<aClInt>();
}

aStrd aClInt::Text() const {
    return IntText(Value);
}

aStrd aClInt::DefaultText() const {
    return IntText(Default);
}

void aClInt::SetText(aStrd text) {
    if (SameText(text, "off") || SameText(text, "false")) {
        SetInt(0);
    } else if (SameText(text, "on") || SameText(text, "true")) {
        SetInt(1);
    } else {
        aScanString scan(text);
        // The current Value is the fallback handed to ReadInt, which is how text without digits
        // leaves the value unchanged.
        SetInt(scan.ReadInt(Value));
    }
}

void aClInt::Assign(const aClValue& other) {
    if (const auto* number = dynamic_cast<const aClInt*>(&other))
        SetInt(number->Value);
    else
        SetText(other.Text());
}

void aClInt::Reset() {
    SetInt(Default);
}

aClValue* aClInt::CopyFrom(const aClValue& other) {
    if (const auto* number = dynamic_cast<const aClInt*>(&other)) {
        Value = number->Value;
        Default = number->Default;
        Min = number->Min;
        Max = number->Max;
    } else {
        // The range is widened first so that neither the default nor the value read next is
        // clamped by the old bounds.
        Min = std::numeric_limits<int32_t>::min();
        Max = std::numeric_limits<int32_t>::max();
        SetText(other.DefaultText());
        // SetText only writes Value, so the parsed default is moved into Default before the
        // current text overwrites Value.
        Default = Value;
        SetText(other.Text());
    }
    return this;
}

void aClInt::SetInt(int32_t v) {
    Value = Clamp(v);
}
