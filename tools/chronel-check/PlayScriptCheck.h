#pragma once

#include <string_view>

// Checks a play script (a ".air" file) as the console would load it: prints FILE:LINE: for every line
// the console would skip, then each block with its wait, the number of its items and its duration as
// the play list counts it (lengths as written, a 65 ms gap after each item). Answers false when some
// line would be skipped.
bool CheckPlayScript(std::string_view name, std::string_view text);

// Whether a file name ends in ".air" (any letter case).
bool IsPlayScriptName(std::string_view name);
