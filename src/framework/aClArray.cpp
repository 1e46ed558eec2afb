#include "aClArray.h"

#include <charconv>
#include <limits>

#include "aScanString.h"
#include "aTempString.h"

namespace {

// SkipSpaces and SkipWord both stop at a control character; treating it as a blank keeps the reading
// moving instead of storing a value for it over and over.
void SkipSeparators(aScanString& scan) {
    while (!scan.AtEnd() && static_cast<unsigned char>(scan.Peek()) <= ' ')
        ++scan.Position;
}

} // namespace

std::unique_ptr<aClValue> aClArray::NewSame() const {
    return std::make_unique<aClArray>();
}

aStrd aClArray::Text() const {
    // 11 characters hold any 32-bit integer with its sign, plus one for the separator. The digits are
    // made here rather than with IntText: IntText's own temporaries could wrap the ring over this one.
    constexpr int32_t itemWidth = 12;
    aTempString text(Items.Count * itemWidth);
    char digits[itemWidth];
    for (int32_t i = 0; i < Items.Count; ++i) {
        if (i > 0) text.Add(' ');
        const auto end = std::to_chars(digits, digits + sizeof digits, Items[i]).ptr;
        text.Add(aStrd(digits, static_cast<int32_t>(end - digits)));
    }
    return text.Strd();
}

aStrd aClArray::DefaultText() const {
    return Text();
}

void aClArray::SetText(aStrd text) {
    aScanString scan(text);
    int32_t i = 0;
    for (;;) {
        SkipSeparators(scan);
        if (scan.AtEnd()) break;
        const int32_t v = scan.ReadInt(i < Items.Count ? Items[i] : 0);
        if (i < Items.Count)
            Items[i] = v;
        else
            Items.Append(v);
        ++i;
        scan.SkipWord();
    }
}

void aClArray::Assign(const aClValue& other) {
    if (const auto* list = dynamic_cast<const aClArray*>(&other)) {
        if (list != this) {
            Items.Clear();
            for (int32_t v : list->Items)
                Items.Append(v);
        }
    } else {
        SetText(other.Text());
    }
}

void aClArray::Reset() {}

aClValue* aClArray::CopyFrom(const aClValue& other) {
    Assign(other);
    return this;
}

void aClArray::SetItems(std::span<const int32_t> items) {
    Items.Clear();
    int32_t n = 0;
    for (int32_t v : items) {
        if (v == std::numeric_limits<int32_t>::min() || n == MaxSetItems) break;
        Items.Append(v);
        ++n;
    }
}
