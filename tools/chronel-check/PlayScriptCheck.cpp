#include "PlayScriptCheck.h"

#include <cstdio>
#include <string>
#include <vector>

#include "ChnItem.h"
#include "PlayTime.h"
#include "ScriptFile.h"
#include "TextFunctions.h"

namespace {

struct Block {
    std::string Wait; // the wait line that opens it
    int32_t Items = 0;
    int64_t Length = 0; // ms
};

// A line as it is quoted in a report: at most 60 bytes, control bytes shown as "?".
std::string Shown(aStrd line) {
    const aStrd trimmed = TrimRight(TrimLeft(line));
    std::string text(trimmed.View().substr(0, 60));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32) c = '?';
    if (trimmed.Len > 60) text += "...";
    return text;
}

} // namespace

bool IsPlayScriptName(std::string_view name) {
    return name.size() >= 4 && SameText(aStrd(name.substr(name.size() - 4)), ".air");
}

bool CheckPlayScript(std::string_view name, std::string_view text) {
    bool valid = true;
    // As the console loads it: the list starts with a wait operator, which a wait on the first line
    // understood replaces.
    std::vector<Block> blocks(1, Block{"wait operator"});
    bool first = true;
    LineReader lines(text);
    aStrd line;
    ChnItem item;
    while (lines.Next(line)) {
        if (TrimLeft(line).Empty()) continue; // the end of a block, as written
        if (!item.ParseLine(line)) {
            std::printf("%.*s:%d: not a play item, skipped: %s\n", static_cast<int>(name.size()), name.data(),
                        lines.Number(), Shown(line).c_str());
            valid = false;
            continue;
        }
        if (item.IsWait()) {
            if (first) {
                blocks.back().Wait = item.ScriptLine();
            } else {
                blocks.push_back(Block{item.ScriptLine()});
            }
        } else {
            ++blocks.back().Items;
            blocks.back().Length += item.CountedLength() + ItemGap;
        }
        first = false;
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = blocks[i];
        const int64_t length = block.Length > INT32_MAX ? INT32_MAX : block.Length;
        std::printf("block %zu: %s, %d item%s, %s\n", i + 1, block.Wait.c_str(), block.Items,
                    block.Items == 1 ? "" : "s", PlayTimeText(static_cast<int32_t>(length)).Str().c_str());
    }
    return valid;
}
