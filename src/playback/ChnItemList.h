#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ChnItem.h"
#include "ChnPlayer.h"
#include "ScriptFile.h"
#include "aDrawGrid.h"
#include "tArray.h"

// The on-air play list: rows of play items in blocks, each block opened by a wait row (wait operator,
// wait time, wait follow) and closed by a summary row. The first row is always a wait, the last always
// a summary (once Bind or Erase has run). The list owns its items; it drives a channel player (not
// owned, may be null), shows itself in a grid (aDrawGrid; not owned, may be null) and is edited, saved
// and loaded as a play script.
//
// Four markers: StartLine, the row of the next step (a wait, or the content row to play next); NextPos,
// the row after the current step, which becomes the start line at the next take; CuedRow, the row whose
// item the player holds as cued (0 for none: row 0 is a wait and never cued); EditLine, where inserting,
// replacing and deleting apply. Times are ms of the player day. User-interface thread only.
class ChnItemList : public aDrawGrid {
public:
    // Grid columns.
    enum Column : int32_t {
        ColStartMarker = 0,
        ColState = 1,
        ColStart = 2,
        ColLength = 3,
        ColFade = 4,
        ColIcon = 5,
        ColName = 6,
        ColEditMarker = 7,
    };

    ChnPlayer* Player = nullptr; // not owned; may be null
    tArray<std::unique_ptr<ChnItem>> Items{50, 50};
    int32_t NextPos = 0;
    int32_t CuedRow = 0;
    int32_t EditLine = 0;
    int32_t StartLine = 0;
    ChnItem* EditItem = nullptr; // the item at EditLine
    bool InsertMode = true;      // new items go after the edit line (else they replace it)
    bool Armed = false;          // the list controls the player
    bool EditMarker = false;     // the edit line is shown in the grid
    int32_t BlockRemain = 0;     // figures of the block playing now (RecalcTimes), in ms
    int32_t BlockElapsed = 0;
    int32_t BlockLength = 0;

    // No rows until Bind or Erase.
    ChnItemList() = default;
    // The player forgets a row of this list that it holds as cued: a player still set must be alive.
    ~ChnItemList() override;
    ChnItemList(const ChnItemList&) = delete;
    ChnItemList& operator=(const ChnItemList&) = delete;

    int32_t Count() const { return Items.Count; }
    // The item at row, or null outside 0..Count-1.
    ChnItem* Item(int32_t row) const { return row >= 0 && row < Items.Count ? Items[row].get() : nullptr; }

    // Attaches the grid (no click events; the page wires them) and erases the list.
    void Bind(IGridView* grid);

    // ---- markers and display ----
    void SetEditLine(int32_t row);
    // Drops the cue; with hold (and Armed and a player) the player holds; the start line and NextPos go
    // to row (clamped; a summary row moves them one further).
    void SetStartLine(int32_t row, bool hold);
    // The player forgets the cued row (when Armed) and CuedRow is 0.
    void DropCue();
    void Arm(bool on);
    void ShowEditLine(bool on);
    void RepaintRow(int32_t row);
    void RepaintCell(int32_t row, int32_t column);
    void RepaintAll();
    void MakeRowCurrent(int32_t row);
    void RepaintMarkers();
    void ShowStartLine();

    // ---- playing ----
    // Advances to the next step and answers the item the player should cue, or null at the end of the
    // list (the start line then stands on the final summary).
    ChnItem* CueNext();
    // Whether the player should take now without the operator: armed, the player ReadyForNext, and the
    // start row not a wait operator nor a wait time more than 40 ms ahead.
    bool TakeDue() const;
    // The take (automatic or the operator's): when armed and the player holds a cued item, the player
    // takes; once it has (a row still loading or in error stays cued and the list stays where it is), a
    // passed wait and the cued row get their real start and the start line moves on.
    void Take();
    // Recomputes start times, wait-time lengths, block summaries and the block figures from the
    // player's clock: played rows keep their real starts, rows to come are counted from the end of what
    // runs now (from the take to come after a wait operator, shown with "+"). Repaints only the Start and
    // Length cells whose values changed. Nothing without a player. Allocates nothing.
    void RecalcTimes();

    // ---- editing ----
    // Inserts an empty row at row (clamped to 0..Count), shifting the markers, and makes it the edit line.
    void InsertRow(int32_t row);
    // Chooses where a new item goes and makes room (see the .cpp); EditItem is then to be filled.
    bool PrepareRow(bool forWait);
    void AddWait(ItemKind kind);
    void AddItem(ItemKind kind, uint32_t number, int32_t length, int32_t fade, bool forceInsert);
    // A movie at path (full path), prepared: the server reports its length.
    void AddMovie(aStrd path);
    // Deletes the edit row (not row 0, the last row or a summary); a wait after a summary goes with
    // that summary, joining two blocks.
    void DeleteEditRow();
    // A wait row cycles wait operator -> wait follow -> wait time (midnight) -> wait operator.
    void CycleWait(int32_t row);
    // A row whose length comes from its media switches between blocking and not.
    void ToggleBlocking(int32_t row);
    // Back to one empty block: a wait operator and a summary; the player holds.
    void Erase();

    // ---- grid ----
    aCellLook CellLook(int32_t column, int32_t row) const override;
    void CanEdit(int32_t column, int32_t row, bool& answer) override;
    void GetEditText(int32_t column, int32_t row, std::string& text) override;
    void SetEditText(int32_t column, int32_t row, aStrd text) override;
    // Edit marker column: the edit line; state column: CycleWait; length column: ToggleBlocking.
    void CellClick(int32_t column, int32_t row) override;
    // Start marker column: the start line (the player holds).
    void CellDblClick(int32_t column, int32_t row) override;
    // The image index of a kind's icon in the grid, or -1.
    static int32_t KindIcon(const ChnItem& item);

    // ---- files ----
    // Writes rows 0 to Count-2 as a play script (CR LF lines; a summary as an empty line), replacing the
    // file only once all of it is written. A failure is shown in the standard error box; the list never
    // changes.
    ScriptFileStatus SaveScript(const std::string& path);
    // Reads the play script at path and, only once it is read, replaces the list by it: every line
    // understood becomes a prepared row (a wait opens a new block; a first line that is not a wait goes
    // into the first block), lines not understood are skipped, the player holds and the edit line goes
    // to the last row placed. A missing file changes nothing; a file that cannot be read is shown in the
    // standard error box and changes nothing.
    ScriptFileStatus LoadScript(const std::string& path);
    // The play script text of the list, as SaveScript writes it.
    std::string ScriptText() const;

private:
    bool Editable(int32_t column, const ChnItem& item) const;
    // Removes row, making sure the player does not keep it as cued.
    void DeleteRow(int32_t row);
    // The player forgets item when it holds it as cued, armed or not (a deleted row must never stay cued).
    void Forget(const ChnItem* item);
};
