#pragma once

#include <memory>

#include "aStrd.h"

// The typed value of a settings node. The node owns its value. The texts that Text() and DefaultText()
// return are valid until the value changes or, for values that format them, as long as ring temporaries
// live (TempRing.h); copy what you keep. User-interface thread only.
//
// The base class holds nothing: its text is empty and it ignores texts given to it.
class aClValue {
public:
    aClValue() = default;
    aClValue(const aClValue&) = delete;
    aClValue& operator=(const aClValue&) = delete;

    // A new empty value of the same class, owned by the caller.
    virtual std::unique_ptr<aClValue> NewSame() const;
    virtual ~aClValue();
    // The text of the current value.
    virtual aStrd Text() const;
    // The text of the default value.
    virtual aStrd DefaultText() const;
    // Reads the current value from a text; text that does not parse leaves the value as it was.
    virtual void SetText(aStrd text);
    // Takes over the current value of other (other may be this value).
    virtual void Assign(const aClValue& other);
    // Puts the current value back to the default.
    virtual void Reset();
    // Takes over current value and default of other; returns this value.
    virtual aClValue* CopyFrom(const aClValue& other);
    // Sets an integer value (clamped to the value's range); only integer values hold one, the others
    // ignore it.
    virtual void SetInt(int32_t v);
};
