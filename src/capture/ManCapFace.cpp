#include "ManCapFace.h"

#include <string>

#include "TextFunctions.h"
#include "aString.h"

ManCapFace::ManCapFace(const aClEntry& group) : SetCapFace(group) {}

ManCapFace::~ManCapFace() {
    if (JobState >= 1 && JobState <= 4) {
        SetJobState(6);
        CloseFile();
        Poll();
    }
}

void ManCapFace::SetJobState(int32_t state) {
    JobState = state;
    ++JobStateCount;
}

bool ManCapFace::Begin(JobRow& row) {
    SetJobState(0);
    if (!Job.ParseRow(row)) return false;
    if (CapNow.SecondsUntil(Job.Finish) <= 0) {
        row.SubItems.resize(2);
        row.SubItems.emplace_back(TextError);
        row.SubItems.emplace_back(FinishPassed);
        return false;
    }
    Total = Remaining = Job.Duration;
    SetJobState(1);

    const aStrd folder = WorkFolder.Text();
    aString path(folder);
    if (!folder.Empty() && folder[folder.Len - 1] != '/' && folder[folder.Len - 1] != '\\') path.Add('/');
    path.Add(Job.FileName.Strd());
    OpenFile(path.Strd());
    return true;
}

void ManCapFace::Tick() {
    CapNow.SetNow();
    if (DriverState != 2) {
        const int32_t before = DriverState;
        PollDriver();
        if (DriverState != before) ++ChangeCount;
    }
    if (JobState == 0 || JobState == 6) return;

    Poll();
    // The link drops a server that stopped answering; nothing the job waits for can come any more.
    if (!Connected) {
        SetJobState(6);
        return;
    }
    // A poll that went unanswered left the last answers in place; the job waits for fresh ones rather
    // than acting on a state the server may have left long ago. That holds for the error state too: the
    // one left over from the job before must not fail this one.
    if (FailedPolls > 0) return;
    if (ErrorState == 2) {
        SetJobState(6);
        return;
    }
    switch (JobState) {
    case 1:
        if (CaptureState == 1) SetJobState(2);
        break;
    case 2:
        if (CapNow.SecondsUntil(Job.Start) < 1) {
            StartCapture();
            SetJobState(3);
        }
        break;
    case 3:
        if (CaptureState != 2) {
            SetJobState(6);
        } else if (const int32_t left = CapNow.SecondsUntil(Job.Finish); left == -1) {
            StopCapture();
            SetJobState(4);
            Remaining = Total;
        } else {
            Remaining = left < 0 ? 0 : left > Total ? Total : left;
        }
        break;
    case 4:
        if (CaptureState == 0) SetJobState(FinishReason == 2 ? 5 : 6);
        break;
    default:
        break;
    }
}

void ManCapFace::Abort() {
    switch (JobState) {
    case 1:
    case 2:
        CloseFile();
        SetJobState(6);
        break;
    case 3:
    case 4:
        StopCapture();
        SetJobState(4);
        Remaining = Total;
        break;
    default:
        return;
    }
    Poll();
}

void ManCapFace::ShowState(JobRow& row) const {
    row.SubItems.resize(2);
    switch (JobState) {
    case 3:
    case 4:
    case 5:
        row.SubItems.emplace_back(ProgressText().View());
        break;
    case 6:
        row.SubItems.emplace_back(TextError);
        break;
    default:
        row.SubItems.emplace_back();
        break;
    }
    static constexpr const char* StateTexts[] = {"",          TextPreparing, TextReady, TextCapturing,
                                                 TextClosing, TextDone};
    if (JobState == 6)
        row.SubItems.emplace_back(FinishReasonText().View());
    else if (JobState >= 0 && JobState <= 5)
        row.SubItems.emplace_back(StateTexts[JobState]);
    else
        row.SubItems.emplace_back();
}

aStrd ManCapFace::ProgressText() const {
    const aStrd size = SizeTextMB(MegabytesToBytes(RecordedMB));
    if (ShownCount == 0) return size;
    // Unsigned 32-bit throughout, as the board counts.
    const uint32_t shown = ShownCount;
    const uint32_t reference = ReferenceCount;
    if (reference != 0 && shown * 100u > reference)
        return FormatText("%1 (%2%%-)", size, IntText((shown * 100u + reference / 2u) / reference));
    return FormatText("%1 (%2-)", size, IntText(shown));
}
