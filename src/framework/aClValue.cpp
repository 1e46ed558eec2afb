/*
 * Base behaviour: empty texts, ignored writes, and Assign, Reset and CopyFrom built on Text,
 * DefaultText and SetText, so overriding those three changes the rest.
 */
#include "aClValue.h"

std::unique_ptr<aClValue> aClValue::NewSame() const {
    return std::make_unique<aClValue>();
}

aClValue::~aClValue() = default;

aStrd aClValue::Text() const {
    return {};
}

aStrd aClValue::DefaultText() const {
    return {};
}

void aClValue::SetText(aStrd) {}

void aClValue::Assign(const aClValue& other) {
    SetText(other.Text());
}

void aClValue::Reset() {
    SetText(DefaultText());
}

aClValue* aClValue::CopyFrom(const aClValue& other) {
    Assign(other);
    return this;
}

void aClValue::SetInt(int32_t) {}
