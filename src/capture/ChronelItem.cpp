#include "ChronelItem.h"

#include "aScanString.h"

namespace {

void Append(std::string& out, aStrd text) {
    out.append(text.Ptr, static_cast<size_t>(text.Len));
}

// Finds the file clause after the finish: " file", blanks, "=". A " file" that no "=" follows (a word
// of a remark, as in "- 18:00 file copy file="a.avi"") is passed over and the search goes on.
bool FindFileClause(aScanString& s) {
    while (s.FindText(" file")) {
        s.SkipSpaces();
        if (s.Accept('=')) return true;
    }
    return false;
}

} // namespace

bool ChronelItem::ParseLine(aStrd text) {
    Duration = -1;
    Message = nullptr;
    aScanString s(text);

    // All three steps run even after a failure, so the row of a bad line still shows what could be read.
    if (!Start.Parse(s)) Message = FormatError;
    if (!s.SkipPast('-')) Message = FormatError;
    if (!Finish.Parse(s)) Message = FormatError;

    if (!Message) {
        Duration = Start.SecondsUntil(Finish);
        if (Duration == -1)
            Message = StartAfterFinish;
        else if (Duration > MaxDuration)
            Message = DurationTooLong;
    }

    if (FindFileClause(s)) {
        FileName.Assign(s.ReadQuoted(aStrd()));
    } else if (Message) {
        FileName.Clear();
    } else {
        FileName.Assign("cap");
        FileName.Add(Start.DateCode())
            .Add('_')
            .Add(Start.TimeCode())
            .Add('x')
            .Add(Finish.TimeCode())
            .Add(".avi");
    }
    return Message == nullptr;
}

std::string ChronelItem::JobText() const {
    std::string line;
    line.reserve(48 + static_cast<size_t>(FileName.Length()));
    Append(line, Start.Text());
    line += " - ";
    Append(line, Finish.Text());
    // Quoted here rather than with Quote(): a ring temporary would cut a name of thousands of characters.
    line += "    file=\"";
    for (const char c : FileName) {
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
    return line;
}

void ChronelItem::FillRow(JobRow& row) const {
    row.Caption = Start.Text().Str();
    row.SubItems.clear();
    row.SubItems.push_back(Finish.Text().Str());
    row.SubItems.push_back(FileName.Strd().Str());
    row.SubItems.emplace_back();
    row.SubItems.emplace_back(Message ? Message : "");
}

std::string ChronelItem::RowText(const JobRow& row) {
    std::string line = row.Caption;
    line += " - ";
    line += row.SubItem(0);
    const std::string_view file = row.SubItem(1);
    if (!file.empty()) {
        line += "    File=\"";
        line += file;
        line += '"';
    }
    return line;
}

bool ChronelItem::ParseRow(JobRow& row) {
    const std::string line = RowText(row);
    if (ParseLine(line)) return true;
    for (const size_t i : {size_t{3}, size_t{2}})
        if (i < row.SubItems.size())
            row.SubItems.erase(row.SubItems.begin() + static_cast<std::ptrdiff_t>(i));
    row.SubItems.emplace_back("Error");
    row.SubItems.emplace_back(Message);
    return false;
}

std::string ChronelItem::LogLine(const JobRow& row) {
    std::string line = RowText(row);
    line += "    ";
    line += row.SubItem(2);
    line += ' ';
    line += row.SubItem(3);
    return line;
}
