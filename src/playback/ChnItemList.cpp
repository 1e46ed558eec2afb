/*
 * Keeps the on-air play list as owned ChnItem rows and ties them to a channel player and a draw
 * grid. CueNext picks the next step and the item to cue, TakeDue and Take hand it to the player
 * and move the start line on, and RecalcTimes rewrites start times, wait lengths and summaries
 * from the player's clock. Editing methods insert and delete rows, shift StartLine, NextPos,
 * CuedRow and EditLine past the changed row, and drop the cue when the step being cued changes.
 * Grid callbacks draw and edit cells, and the script methods turn the rows into play script text
 * and back.
 */
#include "ChnItemList.h"

#include <algorithm>

#include "AirFaceServer.h"
#include "Message.h"
#include "PlayTime.h"
#include "aScanString.h"

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return aCellLook::Rgb(r, g, b);
}

// Markers and wait icons of the playback page's image list.
constexpr int32_t StartMarkerIcon = 38;
constexpr int32_t InsertMarkerIcon = 36;
constexpr int32_t ReplaceMarkerIcon = 37;

// Answers -1, meaning no icon, for any kind that is not one of the three waits.
int32_t WaitIcon(ItemKind kind) {
    switch (kind) {
    case ikWaitOperator:
        return 19;
    case ikWaitTime:
        return 1;
    case ikWaitFollow:
        return 16;
    default:
        return -1;
    }
}

} // namespace

// Each row is forgotten before the array destroys it, so a player still set never keeps a pointer
// to a destroyed item as cued.
ChnItemList::~ChnItemList() {
    for (const std::unique_ptr<ChnItem>& item : Items)
        Forget(item.get());
}

void ChnItemList::Forget(const ChnItem* item) {
    if (Player && item && Player->Cued == item) Player->Uncue();
}

// EditItem is cleared when it is the removed item, so it never points into a deleted row; the
// markers are left for the caller to shift.
void ChnItemList::DeleteRow(int32_t row) {
    ChnItem* item = Item(row);
    if (!item) return;
    Forget(item);
    if (EditItem == item) EditItem = nullptr;
    Items.Delete(row);
}

void ChnItemList::Bind(IGridView* grid) {
    // Erase leaves the two-row list (wait operator, summary) that the rest of the class takes for
    // granted.
    aDrawGrid::Bind(grid);
    Erase();
}

// ---- markers and display ----

void ChnItemList::SetEditLine(int32_t row) {
    // The old row is repainted before the marker moves, so its edit colour goes away. On an empty
    // list the clamp gives 0 and EditItem becomes null.
    RepaintRow(EditLine);
    EditLine = std::max(0, std::min(row, Count() - 1));
    EditItem = Item(EditLine);
    RepaintRow(EditLine);
    MakeRowCurrent(EditLine);
}

void ChnItemList::SetStartLine(int32_t row, bool hold) {
    DropCue();
    if (Armed && Player && hold) Player->Hold = true;
    const auto clamp = [this](int32_t r) { return std::max(0, std::min(r, Count() - 1)); };
    StartLine = NextPos = clamp(row);
    const ChnItem* start = Item(StartLine);
    // A start line never rests on a summary unless it is the last row. For example, a request for
    // summary row 2 of six rows ends on row 3, but a request for row 5 of six stays on 5, because
    // the clamp holds it there.
    if (start && start->IsSummary()) StartLine = NextPos = clamp(StartLine + 1);
    RepaintAll();
}

void ChnItemList::DropCue() {
    // The player is only told to uncue when the list controls it; CuedRow is cleared in every
    // case.
    if (Armed && Player) Player->Uncue();
    if (CuedRow != 0) RepaintRow(CuedRow);
    CuedRow = 0;
}

void ChnItemList::Arm(bool on) {
    // Runs before Armed changes, so disarming still uncues the player through DropCue while Armed
    // is true.
    SetStartLine(StartLine, false);
    Armed = on;
}

void ChnItemList::ShowEditLine(bool on) {
    EditMarker = on;
    SetEditLine(Count() - 1);
}

void ChnItemList::RepaintRow(int32_t row) {
    // Rows outside the grid's row count are ignored, so callers may pass stale or negative
    // markers.
    if (Grid && row >= 0 && row < Grid->RowCount()) Grid->InvalidateRow(row);
}

void ChnItemList::RepaintCell(int32_t row, int32_t column) {
    if (Grid && row >= 0 && row < Grid->RowCount()) Grid->InvalidateCell(column, row);
}

void ChnItemList::RepaintAll() {
    if (Grid) Grid->InvalidateAll();
}

void ChnItemList::MakeRowCurrent(int32_t row) {
    if (Grid && row >= 0 && row < Grid->RowCount()) MakeCellCurrent(Grid->CurrentColumn(), row);
}

void ChnItemList::RepaintMarkers() {
    RepaintRow(StartLine);
    RepaintRow(CuedRow);
}

void ChnItemList::ShowStartLine() {
    MakeRowCurrent(StartLine);
    // The cued row is made current last, so it wins over the start line when both are set.
    if (CuedRow != 0) MakeRowCurrent(CuedRow);
}

// ---- playing ----

ChnItem* ChnItemList::CueNext() {
    if (Count() == 0) return nullptr;
    // The old cued row is repainted and cleared first; every path below either sets a new CuedRow
    // or returns null with none.
    if (CuedRow != 0) {
        RepaintRow(CuedRow);
        CuedRow = 0;
    }
    if (StartLine != NextPos) {
        RepaintRow(StartLine);
        StartLine = NextPos;
    }
    for (;;) {
        // For example, with rows 0 wait, 1 movie, 2 summary, 3 wait, 4 movie, 5 summary: from 0
        // the step cues row 1 and NextPos ends at 2; from 2 the summary is skipped, row 4 is cued
        // and NextPos is 5; from 5 this branch answers null.
        if (NextPos >= Count() - 1) {
            NextPos = StartLine = Count() - 1;
            return nullptr;
        }
        ++NextPos;
        // A start line on a summary steps over it and loops, so a closed block is passed without
        // being cued.
        if (!Items[StartLine]->IsSummary()) break;
        RepaintRow(StartLine);
        ++StartLine;
    }
    // A wait and the first row after it form one step: the row after the wait is cued and NextPos
    // moves past it. A content row is cued itself.
    if (Items[StartLine]->IsWait()) {
        CuedRow = NextPos;
        if (NextPos < Count() - 1) ++NextPos;
    } else {
        CuedRow = StartLine;
    }
    RepaintRow(StartLine);
    return Items[CuedRow].get();
}

bool ChnItemList::TakeDue() const {
    if (!Armed || !Player || !Player->ReadyForNext()) return false;
    const ChnItem* start = Item(StartLine);
    if (!start || start->Kind == ikWaitOperator) return false;
    // A wait time counts as due 40 ms early. For example, with Start 36000000 and Now 35999965,
    // 35999965 + 40 = 36000005 passes.
    return start->Kind != ikWaitTime || Player->Now + 40 >= start->Start;
}

void ChnItemList::Take() {
    if (!Armed || !Player || !Player->Cued) return;
    const ChnItem* cued = Player->Cued;
    Player->Take();
    // A cued row the player could not take (still loading, or in error) keeps the list where it is:
    // the start line does not pass it.
    if (Player->Cued == cued) return;
    ChnItem* start = Item(StartLine);
    // A wait time keeps its time of day; a wait operator or follow records when its block really
    // began.
    if (start && start->IsWait() && start->Kind != ikWaitTime) start->Start = Player->Now;
    if (ChnItem* row = CuedRow != 0 ? Item(CuedRow) : nullptr) {
        row->Start = Player->Now;
        row->Estimated = false;
    }
    RepaintRow(StartLine);
    StartLine = NextPos;
}

void ChnItemList::RecalcTimes() {
    if (!Player) return;
    const int32_t now = Player->Now;
    BlockRemain = BlockElapsed = BlockLength = 0;
    const auto blockFigures = [this, now](const ChnItem& summary) {
        // The subtraction is done in 64 bits so a large Length cannot wrap. For example, Start
        // 10000, Length 3000 and now 8000 give BlockLength 3000, BlockRemain 2000 and BlockElapsed
        // 1000.
        if (int64_t{summary.Start} - summary.Length <= now && now <= summary.Start) {
            BlockLength = summary.Length;
            BlockRemain = summary.Start - now;
            BlockElapsed = BlockLength - BlockRemain;
        }
    };
    const int32_t count = Count();
    // A StartLine past the end is held to count, so the first loop never indexes beyond Items.
    const int32_t startLine = std::max(0, std::min(StartLine, count));

    // Rows already played: their Start is the real one, set at the take.
    int32_t end = 0;
    int32_t sum = 0;
    for (int32_t row = 0; row < startLine; ++row) {
        ChnItem& item = *Items[row];
        // A wait starts a new block: sum restarts, and each summary gets the end of its block's
        // last content row and the sum of its rows, each length plus ItemGap.
        if (item.IsWait()) {
            sum = 0;
        } else if (item.IsSummary()) {
            if (item.Start != end || item.Length != sum) {
                if (item.Start != end || item.Estimated) RepaintCell(row, ColStart);
                if (item.Length != sum) RepaintCell(row, ColLength);
                item.Estimated = false;
                item.Start = end;
                item.Length = sum;
            }
            blockFigures(item);
        } else {
            const int32_t counted = ClampMs(int64_t{item.CountedLength()} + ItemGap);
            end = ClampMs(int64_t{item.Start} + counted);
            sum = ClampMs(int64_t{sum} + counted);
        }
    }

    // Rows to come: estimates from the clock and what runs now.
    int32_t t = ClampMs(int64_t{Player->RunningRemain()} + now);
    bool relative = false;
    bool first = true;
    for (int32_t row = startLine; row < count; ++row) {
        ChnItem& item = *Items[row];
        if (first && !item.IsSummary()) {
            // What is still running delays the rows to come as much as it delays their start times.
            end = t;
            first = false;
        }
        if (item.IsWait()) {
            int32_t length = 0;
            if (item.Kind == ikWaitTime) {
                // A wait time fixes the clock at its own Start. Its Length is the time between the
                // end of what comes before and that Start, negative when the content runs past it.
                // For example, end 71000000 and Start 72000000 give 1000000.
                relative = false;
                t = item.Start;
                length = ClampMs(int64_t{item.Start} - end);
                end = std::max(end, item.Start);
            } else {
                // After a wait operator, times count from the operator's take (t 0, Estimated
                // true), and the wait row shows when the block before it ends. A wait follow keeps
                // counting from that end.
                relative = item.Kind == ikWaitOperator;
                t = relative ? 0 : end;
                if (item.Start != end) {
                    item.Start = end;
                    RepaintCell(row, ColStart);
                }
            }
            if (item.Length != length) {
                item.Length = length;
                RepaintCell(row, ColLength);
            }
            sum = 0;
        } else if (item.IsSummary()) {
            if (item.Start != t || item.Length != sum || item.Estimated != relative) {
                if (item.Start != t || item.Estimated != relative) RepaintCell(row, ColStart);
                if (item.Length != sum) RepaintCell(row, ColLength);
                item.Estimated = relative;
                item.Start = t;
                item.Length = sum;
            }
            // Estimated starts count from a take still to come, not from the clock, so they cannot
            // locate the block playing now.
            if (!item.Estimated) blockFigures(item);
        } else {
            if (item.Start != t || item.Estimated != relative) {
                item.Estimated = relative;
                item.Start = t;
                RepaintCell(row, ColStart);
            }
            // For example, now 10000 with 5000 still running gives t 15000; after a wait operator
            // a blocking movie of 10000 starts at +0, and its summary gets Start and Length 10065.
            const int32_t counted = ClampMs(int64_t{item.CountedLength()} + ItemGap);
            end = ClampMs(int64_t{end} + counted);
            t = ClampMs(int64_t{t} + counted);
            sum = ClampMs(int64_t{sum} + counted);
        }
    }
}

// ---- editing ----

void ChnItemList::InsertRow(int32_t row) {
    row = std::max(0, std::min(row, Count()));
    Items.Insert(row, 1);
    Items[row] = std::make_unique<ChnItem>();
    // CuedRow and StartLine at or after row move down with their items; NextPos moves only when it
    // lies past row.
    if (CuedRow != 0 && CuedRow >= row) ++CuedRow;
    if (StartLine >= row) ++StartLine;
    if (NextPos >= row + 1) ++NextPos;
    if (Grid) Grid->SetRowCount(Count());
    RepaintAll();
    SetEditLine(row);
}

bool ChnItemList::PrepareRow(bool forWait) {
    // Insert mode puts the new row after the edit line; replace mode reuses the edit line's row.
    int32_t target = InsertMode ? EditLine + 1 : EditLine;
    bool makeNew = InsertMode;
    if (EditItem && EditItem->IsSummary()) {
        // On a summary the new row goes in at the summary's own position, which puts it at the end
        // of the block the summary closes.
        target = EditLine;
        makeNew = true;
    } else if (EditItem && EditItem->IsWait() && !forWait) {
        // A content item never replaces a wait.
        target = EditLine + 1;
        makeNew = true;
    }
    // Changing the row being started or cued drops the cue and holds the player, so a replaced or
    // moved item is never taken.
    if (target == StartLine || (CuedRow != 0 && target == CuedRow)) SetStartLine(StartLine, true);
    // Played to the end with the edit line at the end: what is added now plays next.
    const int32_t follow = StartLine > Count() - 2 && EditLine >= Count() - 2 ? target : -1;
    const ChnItem* at = Item(target);
    // Replacing a wait with a wait reuses that row: AddWait re-initialises EditItem in place.
    if (!makeNew && forWait && at && at->IsWait()) return true;
    if (forWait) {
        // A summary closes the block before the new wait.
        InsertRow(target);
        Items[target]->Kind = ikSummary;
        ++target;
        SetEditLine(target);
    }
    if (makeNew) InsertRow(target);
    if (follow >= 0) SetStartLine(follow, true);
    return true;
}

void ChnItemList::AddWait(ItemKind kind) {
    if (!PrepareRow(true) || !EditItem) return;
    EditItem->Init(kind, 0, aStrd());
    // A new wait time starts at OneDay, the same value CycleWait gives.
    if (kind == ikWaitTime) EditItem->Start = OneDay;
    RepaintRow(EditLine);
}

void ChnItemList::AddItem(ItemKind kind, uint32_t number, int32_t length, int32_t fade, bool forceInsert) {
    const bool insertMode = InsertMode;
    // forceInsert only applies to this call; the operator's InsertMode is restored below.
    if (forceInsert) InsertMode = true;
    if (PrepareRow(false) && EditItem) {
        EditItem->Init(kind, number, aStrd());
        // The fade is set before the length: SetFade may raise the length, and SetLength then
        // brings it back and shortens the fade. For example, fade 2000 and length 1000 end with
        // Length 1000 and a fade of at most 1000.
        EditItem->SetFade(fade);
        EditItem->SetLength(length);
        RepaintRow(EditLine);
    }
    InsertMode = insertMode;
}

void ChnItemList::AddMovie(aStrd path) {
    const std::string copy(path.View()); // path may view a row that PrepareRow moves
    if (!PrepareRow(false) || !EditItem) return;
    EditItem->Init(ikMovie, 0, copy);
    EditItem->SetFade(0);
    // Prepare gets the item only after Init and SetFade have filled it.
    Prepare(*EditItem);
    RepaintRow(EditLine);
}

void ChnItemList::DeleteEditRow() {
    // Row 0, the last row and summaries are never deleted here, so the list keeps its opening wait
    // and its final summary.
    if (EditLine <= 0 || EditLine >= Count() - 1 || !EditItem || EditItem->IsSummary()) return;
    if (EditItem->IsWait() && Items[EditLine - 1]->IsSummary()) {
        // Deleting the wait joins two blocks: the summary before it goes too.
        --EditLine;
        // The cue is dropped when it is the wait being removed or the row after it, since that
        // step is gone; a cue further down shifts up one row with the summary's removal.
        if (CuedRow != 0 && (CuedRow == EditLine + 1 || CuedRow == EditLine + 2)) {
            SetStartLine(StartLine, true);
        } else if (CuedRow > EditLine) {
            --CuedRow;
        }
        DeleteRow(EditLine);
        // After this, EditLine indexes the wait, now one row higher, and the part below deletes
        // it.
        if (StartLine > EditLine) --StartLine;
        if (NextPos > EditLine) --NextPos;
    }
    if (CuedRow != 0) {
        if (CuedRow == EditLine) {
            SetStartLine(StartLine, true);
        } else if (CuedRow > EditLine) {
            --CuedRow;
        }
    }
    DeleteRow(EditLine);
    if (StartLine > EditLine) --StartLine;
    // A NextPos equal to EditLine + 1 stays, and so now names the row that followed the deleted
    // one.
    if (NextPos > EditLine + 1) --NextPos;
    if (Grid) Grid->SetRowCount(Count());
    RepaintAll();
    SetEditLine(EditLine);
}

void ChnItemList::CycleWait(int32_t row) {
    ChnItem* item = Item(row);
    if (!item || !item->IsWait()) return;
    // A wait inside the current step changes what that step does, so the cue is dropped and the
    // player holds.
    if (StartLine <= row && row <= NextPos) SetStartLine(StartLine, true);
    switch (item->Kind) {
    case ikWaitOperator:
        item->Kind = ikWaitFollow;
        break;
    case ikWaitFollow:
        item->Kind = ikWaitTime;
        item->Start = OneDay;
        break;
    default:
        item->Kind = ikWaitOperator;
        break;
    }
    RepaintRow(row);
}

void ChnItemList::ToggleBlocking(int32_t row) {
    ChnItem* item = Item(row);
    // Rows without a media length ignore the click, so Blocking only changes where CountedLength
    // can differ.
    if (!item || !item->HasMediaLength()) return;
    item->Blocking = !item->Blocking;
    RepaintRow(row);
}

void ChnItemList::Erase() {
    DropCue();
    if (Armed && Player) Player->Hold = true;
    // Each item is forgotten before Clear destroys it, so the player keeps no cued pointer into
    // the old list.
    for (const std::unique_ptr<ChnItem>& item : Items)
        Forget(item.get());
    EditItem = nullptr;
    Items.Clear();
    Items.Append(std::make_unique<ChnItem>(ikWaitOperator));
    Items.Append(std::make_unique<ChnItem>(ikSummary));
    StartLine = CuedRow = EditLine = NextPos = 0;
    if (Grid) {
        Grid->SetRowCount(2);
        Grid->ScrollToTop();
    }
    SetEditLine(0);
    RepaintAll();
}

// ---- grid ----

int32_t ChnItemList::KindIcon(const ChnItem& item) {
    switch (item.Kind) {
    case ikPause:
        return 40;
    case ikVideo:
        // Video and default rows pick their icon by Number: 2 gives one icon, any other number the
        // other.
        return item.Number == 2 ? 41 : 42;
    case ikDefault:
        return item.Number == 2 ? 27 : 28;
    case ikPicture:
        return 52;
    case ikMovie:
        return 3;
    case ikSound:
        return 20;
    case ikSoundOff:
        return 23;
    case ikLogo:
    case ikLogoOn:
        return 21;
    case ikLogoOff:
        return 24;
    case ikTitle:
        return 2;
    case ikTitleOff:
        return 25;
    case ikAnimLogo:
        return 35;
    case ikShout:
        return 49;
    case ikWaitShout:
        return 50;
    default:
        return -1;
    }
}

bool ChnItemList::Editable(int32_t column, const ChnItem& item) const {
    switch (column) {
    case ColLength:
        return item.HasLength();
    case ColFade:
        return item.HasFade();
    case ColStart:
        return item.Kind == ikWaitTime;
    case ColName:
        return item.IsShout();
    default:
        return false;
    }
}

aCellLook ChnItemList::CellLook(int32_t column, int32_t row) const {
    aCellLook look;
    const ChnItem* found = Item(row);
    if (!found) return look;
    const ChnItem& item = *found;
    // The final summary never shows the start marker, even when the list has played to the end and
    // StartLine stands on it.
    const bool startRow = row == StartLine && row < Count() - 1;
    const bool editRow = row == EditLine && EditMarker;
    const bool played = row < StartLine;

    // The first branch that matches gives the colour, so an editable cell keeps its colour on the
    // edit row and on the start row.
    if (Editable(column, item)) {
        look.Colour = Rgb(255, 255, 192);
    } else if (column == ColLength && item.HasMediaLength() && !item.Blocking) {
        look.Colour = Rgb(192, 255, 255);
    } else if ((column == ColLength && item.HasMediaLength()) || (column == ColState && item.IsWait())) {
        look.Colour = Rgb(255, 208, 255);
    } else if (column == ColLength && item.Kind == ikWaitTime && item.Length < 0) {
        look.Colour = Rgb(255, 0, 0);
    } else if (column >= ColIcon && editRow) {
        look.Colour = Rgb(192, 255, 192);
    } else if (column == ColStart && played) {
        look.Colour = Rgb(208, 208, 208);
    } else if (column <= ColStart && startRow) {
        look.Colour = Armed ? Rgb(255, 192, 192) : Rgb(208, 208, 208);
    }
    // The fade and icon cells of waits and summaries join.
    look.RightLine = !((column == ColFade || column == ColIcon) && !item.IsContent());

    switch (column) {
    case ColStartMarker:
        if (startRow) {
            look.Icon = StartMarkerIcon;
            look.Grayed = !Armed;
        }
        break;
    case ColEditMarker:
        if (editRow) look.Icon = InsertMode ? InsertMarkerIcon : ReplaceMarkerIcon;
        break;
    case ColState:
        if (item.IsWait()) {
            look.Icon = WaitIcon(item.Kind);
        } else if (item.State == stLoad) {
            look.Colour = Rgb(255, 255, 0);
            look.Text = "LOAD";
        } else if (item.State == stReady) {
            look.Colour = Rgb(0, 128, 0);
            look.Text = "READY";
        } else if (item.State == stError) {
            look.Colour = Rgb(255, 0, 0);
            look.Text = "ERROR";
        }
        // A state text draws the right line again, even on a wait or summary row.
        if (!look.Text.Empty()) look.RightLine = true;
        break;
    case ColStart:
        look.Text = item.StartText();
        break;
    case ColLength:
        look.Text = item.LengthText();
        break;
    case ColFade:
        look.Text = item.FadeText();
        look.Centred = true;
        break;
    case ColIcon:
        look.Icon = KindIcon(item);
        break;
    case ColName:
        // The first and last rows, the opening wait and the final summary, always show the same
        // fixed text instead of a name.
        look.Text = row == 0 || row == Count() - 1 ? aStrd("* * * * *") : item.NameText();
        break;
    default:
        break;
    }
    return look;
}

void ChnItemList::CanEdit(int32_t column, int32_t row, bool& answer) {
    const ChnItem* item = Item(row);
    // A false answer from the caller stays false; this only narrows it to the cells that Editable
    // allows.
    answer = answer && item && Editable(column, *item);
}

void ChnItemList::GetEditText(int32_t column, int32_t row, std::string& text) {
    const ChnItem* item = Item(row);
    if (!item) return;
    switch (column) {
    case ColLength:
        text = PlayTimeText(item->Length).Str();
        break;
    case ColFade:
        text = FadeNumberText(item->Fade).Str();
        break;
    case ColStart:
        text = PlayTimeText(item->Start).Str();
        break;
    case ColName:
        text = item->NameText().Str();
        break;
    default:
        break;
    }
}

void ChnItemList::SetEditText(int32_t column, int32_t row, aStrd text) {
    ChnItem* item = Item(row);
    if (!item) return;
    aScanString s(text);
    switch (column) {
    case ColLength:
        item->SetLength(ParsePlayTime(s));
        break;
    case ColFade:
        item->SetFade(ParseFade(s));
        break;
    case ColStart:
        // Only a wait time's start is editable here (see Editable), and it is stored as the time
        // of day it waits for.
        item->Start = ParsePlayTime(s);
        break;
    case ColName:
        // Only shout rows reach this column, and their Name is the whole text.
        item->Name = text;
        break;
    default:
        break;
    }
}

void ChnItemList::CellClick(int32_t column, int32_t row) {
    if (!Item(row)) return;
    switch (column) {
    case ColEditMarker:
        SetEditLine(row);
        break;
    case ColState:
        CycleWait(row);
        break;
    case ColLength:
        ToggleBlocking(row);
        break;
    default:
        break;
    }
}

void ChnItemList::CellDblClick(int32_t column, int32_t row) {
    if (column == ColStartMarker && Item(row)) SetStartLine(row, true);
}

// ---- files ----

std::string ChnItemList::ScriptText() const {
    std::string text;
    // The final summary is never written; a summary before it becomes an empty line, closing its
    // block.
    for (int32_t row = 0; row < Count() - 1; ++row) {
        const ChnItem& item = *Items[row];
        if (!item.IsSummary()) text += item.ScriptLine();
        text += "\r\n";
    }
    return text;
}

ScriptFileStatus ChnItemList::SaveScript(const std::string& path) {
    const ScriptFileStatus status = WriteTextFileSafely(path, ScriptText());
    // The status goes back to the caller as well as being shown.
    if (!status.Ok) ShowErrorBox(status.Reason);
    return status;
}

ScriptFileStatus ChnItemList::LoadScript(const std::string& path) {
    // Read all of it before anything of the operator's list goes.
    std::string text;
    const ScriptFileStatus status = ReadTextFile(path, text);
    if (!status.Ok) {
        if (!status.Missing) ShowErrorBox(status.Reason);
        return status;
    }
    Erase();
    SetStartLine(StartLine, true);

    LineReader lines(text);
    aStrd line;
    // Erase leaves rows 0 (wait operator) and 1 (summary), so new rows go in after last and the
    // summary stays at the end.
    int32_t last = 0; // the last row placed; row 0 is the erased list's wait
    bool first = true;
    while (lines.Next(line)) {
        auto item = std::make_unique<ChnItem>();
        if (!item->ParseLine(line)) continue;
        Prepare(*item);
        // A first line that is a wait takes the place of Erase's wait operator; a first line of
        // content goes into that first block.
        if (item->IsWait() && first) {
            DeleteRow(0);
            Items.Insert(0, 1);
            Items[0] = std::move(item);
        } else if (item->IsWait()) {
            // Each later wait first closes the block before it with a new summary. For example,
            // lines "movie", "wait time", "movie" give wait operator, movie, summary, wait time,
            // movie, summary.
            Items.Insert(last + 1, 2);
            Items[last + 1] = std::make_unique<ChnItem>(ikSummary);
            Items[last + 2] = std::move(item);
            last += 2;
        } else {
            Items.Insert(last + 1, 1);
            Items[last + 1] = std::move(item);
            ++last;
        }
        first = false;
    }
    if (Grid) Grid->SetRowCount(Count());
    RepaintAll();
    SetEditLine(last);
    return status;
}
