#pragma once

#include <cstdint>
#include <string>

#include "CapDateTime.h"
#include "JobRow.h"
#include "aStrd.h"
#include "aString.h"

// One capture job: a recording from Start to Finish into FileName, read from one line of a time script
// and written back as a normalised script line and as a row of the job list.
//
// Script line: [date] time, anything up to and including the first "-", [date] time, anything, and an
// optional file clause " file" [blanks] "=" "quoted name" (the word in any case, the quote right after
// the "="), e.g.  12/24 16:30 - 18:00 file="news.avi". Dates default to CapNow's, so callers refresh
// CapNow (SetNow) shortly before ParseLine or ParseRow. Comment lines (";" first) and empty lines are
// the callers' to skip.
//
// A plain value, copied freely; user-interface thread only (the texts go through the shared ring).
class ChronelItem {
public:
    // The validation results, shown to the operator as they stand. Message points at one of them or
    // is null; compare by pointer or by text. (Arrays rather than pointer constants: an array is one
    // object with one address in every translation unit, a pointer constant's literal need not be.)
    static constexpr char FormatError[] = "Date/Time format error";
    static constexpr char StartAfterFinish[] = "Start Date/Time after Finish Date/Time";
    static constexpr char DurationTooLong[] = "Duration more then 20 hours";
    // The longest recording in seconds (20 hours); exactly this long is still valid.
    static constexpr int32_t MaxDuration = 72000;

    CapDateTime Start;
    CapDateTime Finish;
    // The file to record into, without folder; owned, starts with room for 80 characters.
    aString FileName{80, 80};
    // Seconds from Start to Finish; -1 until known, and after a format error or a finish before the start.
    int32_t Duration = -1;
    // Null when the line was valid, else one of the texts above.
    const char* Message = nullptr;

    // Fills the item from one script line (any bytes; the text need not be NUL-terminated). True when
    // the line is valid (Message null). A line without file clause gets the generated name
    // cap<yymmdd>_<hhmm>x<hhmm>.avi when valid, else an empty one; a clause's name is taken either way.
    // An invalid line leaves Start and Finish as far as they were read (CapNow's fields beyond that).
    bool ParseLine(aStrd text);

    // The normalised script line, e.g. 02/12/24 16:30:00 - 02/12/24 18:00:00    file="a.avi"
    // (quotes in the name doubled). ParseLine of it gives the same Start, Finish and FileName.
    std::string JobText() const;

    // Makes row show this job: caption Start, sub-items Finish, FileName, an empty state and the
    // message (or an empty text). Earlier sub-items are dropped.
    void FillRow(JobRow& row) const;

    // The script line a row stands for: caption " - " sub-item 0, then "    File=" and sub-item 1 in
    // quotes (not doubled) when the row has a file name.
    static std::string RowText(const JobRow& row);

    // ParseLine(RowText(row)). On failure the row's sub-items 3 and 2 go (those it has) and "Error" and
    // the message are appended, so the state and message columns show the fault. Answers ParseLine's result.
    bool ParseRow(JobRow& row);

    // One line of the saved capture log: RowText, four blanks, sub-item 2, a blank, sub-item 3.
    static std::string LogLine(const JobRow& row);
};
