/*
 * Text setting with current and default text in owned buffers; CopyFrom takes both texts from a
 * value of any class.
 */
#include "aClString.h"

aClString::aClString(aStrd text) : Current(text), Default(text) {}

std::unique_ptr<aClValue> aClString::NewSame() const {
    return std::make_unique<aClString>();
}

aStrd aClString::Text() const {
    return Current.Strd();
}

aStrd aClString::DefaultText() const {
    return Default.Strd();
}

void aClString::SetText(aStrd text) {
    Current.Assign(text);
}

aClValue* aClString::CopyFrom(const aClValue& other) {
    Current.Assign(other.Text());
    Default.Assign(other.DefaultText());
    return this;
}
