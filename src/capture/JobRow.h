#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One row of the job list, as plain texts: the caption (column "Start Date/Time") and the sub-items of
// the further columns, in order: 0 "Finish Date/Time", 1 "File name", 2 "State", 3 the state detail or
// message. The row owns its texts. It is the model both the capture queue and the window's list view
// work on; nothing here knows about widgets.
struct JobRow {
    std::string Caption;
    std::vector<std::string> SubItems;

    // Sub-item i, or the empty text when the row has no such sub-item. Valid until the row changes.
    std::string_view SubItem(std::size_t i) const {
        return i < SubItems.size() ? SubItems[i] : std::string_view();
    }
};
