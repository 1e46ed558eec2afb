#pragma once

#include "aClValue.h"
#include "aString.h"

// A text setting: the current text and the default text, each an owned buffer that starts empty and
// grows in steps of 20 characters. Text() and DefaultText() view those buffers: valid until the value
// changes or is destroyed.
class aClString : public aClValue {
public:
    tString<20> Current;
    tString<20> Default;

    aClString() = default;
    // text becomes both the current and the default text (it is copied).
    explicit aClString(aStrd text);

    std::unique_ptr<aClValue> NewSame() const override;
    aStrd Text() const override;
    aStrd DefaultText() const override;
    void SetText(aStrd text) override;
    aClValue* CopyFrom(const aClValue& other) override;
};
