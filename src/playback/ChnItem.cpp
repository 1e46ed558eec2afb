/*
 * Implements the play-list rows: kind-dependent defaults, the state changes a row may make, the
 * texts shown for it, and conversion to and from one script line. Kinds are grouped in bit sets,
 * so having a length, a fade or a length from the media is a bit test. ParseLine clears the row,
 * matches a keyword, reads an optional length and fade and hands the rest to Init; ScriptLine
 * writes the same fields back in that layout.
 */
#include "ChnItem.h"

#include <functional>
#include <iterator>

#include "PlayTime.h"
#include "TextFunctions.h"
#include "aPathInfo.h"
#include "aScanString.h"
#include "aTempString.h"

namespace {

constexpr uint32_t Bit(ItemKind kind) {
    return 1u << kind;
}

constexpr uint32_t LengthKinds = Bit(ikPause) | Bit(ikVideo) | Bit(ikDefault) | Bit(ikPicture) |
                                 Bit(ikSoundOff) | Bit(ikLogo) | Bit(ikLogoOn) | Bit(ikLogoOff) |
                                 Bit(ikTitleOff) | Bit(ikShout);
constexpr uint32_t FadeKinds = Bit(ikVideo) | Bit(ikDefault) | Bit(ikPicture) | Bit(ikMovie) | Bit(ikLogo) |
                               Bit(ikLogoOn) | Bit(ikLogoOff) | Bit(ikAnimLogo);
// Kinds whose length comes from their media (a movie's from the server); only these keep a
// non-blocking flag read from a script line.
constexpr uint32_t MediaLengthKinds = Bit(ikMovie) | Bit(ikSound) | Bit(ikTitle) | Bit(ikAnimLogo);
// Kinds whose script line ends with a file path (or a shout's text).
constexpr uint32_t NamedKinds = Bit(ikPicture) | Bit(ikMovie) | Bit(ikSound) | Bit(ikLogo) | Bit(ikTitle) |
                                Bit(ikAnimLogo) | Bit(ikShout) | Bit(ikWaitShout);

// A kind of 32 or more would overflow the shift in Bit, so it counts as in no set.
bool In(uint32_t set, ItemKind kind) {
    return kind < 32 && (set & Bit(kind)) != 0;
}

// The keywords of kinds 1 to 13 as written.
constexpr const char* ContentKeywords[] = {"",        "pause", "video",    "default", "picture",
                                           "movie",   "sound", "soundOff", "logo",    "logoOn",
                                           "logoOff", "title", "titleOff", "animlogo"};

struct Keyword {
    const char* Text;
    ItemKind Kind;
    uint32_t Number;
};

// Tried in this order, the first prefix that matches deciding: longer keywords stand before the
// shorter ones they begin with. ikNone stands for "wait", whose kind the next word decides.
constexpr Keyword Keywords[] = {
    {"waitshout", ikWaitShout, 0}, {"shout", ikShout, 0},       {"wait", ikNone, 0},
    {"pause", ikPause, 0},         {"video1", ikVideo, 1},      {"video2", ikVideo, 2},
    {"video", ikVideo, 1},         {"default1", ikDefault, 1},  {"default2", ikDefault, 2},
    {"default3", ikDefault, 2},    {"picture", ikPicture, 0},   {"movie", ikMovie, 0},
    {"soundOff", ikSoundOff, 0},   {"sound", ikSound, 0},       {"titleOff", ikTitleOff, 0},
    {"title", ikTitle, 0},         {"logoOn", ikLogoOn, 0},     {"logoOff", ikLogoOff, 0},
    {"logo", ikLogo, 0},           {"animlogo", ikAnimLogo, 0},
};

aStrd Concat(aStrd a, aStrd b, aStrd c = {}) {
    aTempString text(a.Len + b.Len + c.Len);
    text.Add(a).Add(b).Add(c);
    return text.Strd();
}

} // namespace

ChnItem::ChnItem(ItemKind kind) {
    if (kind != ikNone) Init(kind, 0, aStrd());
}

bool ChnItem::HasLength(ItemKind kind) {
    return In(LengthKinds, kind);
}

bool ChnItem::HasFade(ItemKind kind) {
    return In(FadeKinds, kind);
}

bool ChnItem::HasMediaLength(ItemKind kind) {
    return In(MediaLengthKinds, kind);
}

void ChnItem::Init(ItemKind kind, uint32_t number, aStrd name) {
    Kind = kind;
    Number = number;
    // name may view a part of this item's own Name (e.g. its NameText): take a copy before the buffer
    // is overwritten.
    const std::less<const char*> before;
    // std::less gives a total order over unrelated pointers, so the test is defined for any name;
    // only a name starting inside Name's used part is copied before Assign.
    if (name.Len > 0 && Name.Items && !before(name.Ptr, Name.Items) &&
        before(name.Ptr, Name.Items + Name.Count)) {
        const std::string copy(name.View());
        Name.Assign(copy);
    } else {
        Name.Assign(name);
    }
    // A kind without a length keeps neither length nor fade; one with a length gets 1000 ms when
    // it had none.
    if (!HasLength()) {
        Fade = 0;
        Length = 0;
    } else if (Length == 0) {
        Length = 1000;
    }
    if (!HasFade()) {
        Fade = 0;
    } else if (Fade == 0) {
        Fade = 100;
    }
    // Example: a picture with Length 50 and no fade gets Fade 100 above, then Length 100 here.
    if (Length < Fade) Length = Fade;
    State = stIdle;
    Estimated = false;
    if (!HasMediaLength()) Blocking = true;
}

void ChnItem::ClearItem() {
    Name.Clear();
    Number = 0;
    Fade = 0;
    Length = 0;
    Start = 0;
    State = stNone;
    Kind = ikNone;
}

void ChnItem::SetLength(int32_t ms) {
    // The two setters keep Fade no greater than Length from opposite ends: a shorter length cuts
    // the fade, a longer fade stretches the length.
    Length = ms;
    if (Fade > ms) Fade = ms;
}

void ChnItem::SetFade(int32_t ms) {
    Fade = ms;
    if (Length < Fade) Length = Fade;
}

void ChnItem::SetState(ItemState target) {
    // Requests not listed are ignored without a sign: stReady to stRunning is refused, because the
    // row must pass stStarted. stNone, stIdle and stError are reachable from any state.
    bool allowed = false;
    switch (target) {
    case stLoad:
        allowed = State == stIdle;
        break;
    case stReady:
        allowed = State == stIdle || State == stLoad;
        break;
    case stStarted:
        allowed = State == stReady;
        break;
    case stRunning:
        allowed = State == stStarted || State == stPaused;
        break;
    case stPaused:
        allowed = State == stRunning;
        break;
    case stEnded:
        allowed = State == stIdle || State == stStarted || State == stRunning;
        break;
    case stNone:
    case stIdle:
    case stError:
        allowed = true;
        break;
    }
    if (allowed) State = target;
}

void ChnItem::Release() {
    if (State != stNone && State != stError) State = stIdle;
}

aStrd ChnItem::StartText() const {
    const aStrd time = PlayTimeText(Start);
    // An estimated start gets a leading "+", except on a time wait, whose start is the time it
    // waits for.
    return Estimated && Kind != ikWaitTime ? Concat("+", time) : time;
}

aStrd ChnItem::LengthText() const {
    // A summary shows "=" before its total, a time wait "+" only for a positive length, a
    // non-blocking row its length in parentheses, and a blocking row of length 0 nothing.
    if (Kind == ikSummary) return Concat("=", PlayTimeText(Length));
    if (Kind == ikWaitTime) return Length > 0 ? Concat("+", PlayTimeText(Length)) : PlayTimeText(Length);
    if (!Blocking) return Concat("(", PlayTimeText(Length), ")");
    return Length != 0 ? PlayTimeText(Length) : aStrd();
}

aStrd ChnItem::FadeText() const {
    return Fade != 0 ? FadeNumberText(Fade) : aStrd();
}

aStrd ChnItem::NameText() const {
    // A shout's name is its text and is shown whole; other names are paths shown by their file
    // name.
    if (IsShout()) return Name.Strd();
    return aPathInfo(Name.Strd()).FileName();
}

std::string ChnItem::ScriptLine() const {
    std::string line;
    switch (Kind) {
    case ikNone:
        return line;
    case ikSummary:
        return "summary";
    case ikShout:
        return "shout " + Name.Strd().Str();
    case ikWaitShout:
        return "waitshout " + Name.Strd().Str();
    case ikWaitOperator:
        return "wait operator";
    case ikWaitTime:
        return "wait time " + PlayTimeText(Start).Str();
    case ikWaitFollow:
        return "wait follow";
    default:
        break;
    }
    if (Kind >= std::size(ContentKeywords)) return line;
    line = ContentKeywords[Kind];
    if (Kind == ikVideo || Kind == ikDefault) line += IntText(Number).View();
    if (!Blocking) {
        line += " (";
        line += PlayTimeText(Length).View();
        line += ")";
    } else if (Length != 0) {
        line += " ";
        line += PlayTimeText(Length).View();
    }
    if (Fade != 0) {
        line += " [";
        line += FadeNumberText(Fade).View();
        line += "]";
    }
    // Keyword (video and default with their number), then a space and the length, in parentheses
    // when non-blocking, then the fade in brackets, then the name; the name's space is written
    // even when the name is empty.
    line += " ";
    line += Name.Strd().View();
    return line;
}

bool ChnItem::ParseLine(aStrd text) {
    ClearItem();
    // Cleared first, so a line that fails leaves a row of kind ikNone in stNone.
    aScanString s(TrimRight(TrimLeft(text)));
    if (s.Len <= 0) return false;

    const Keyword* keyword = nullptr;
    for (const Keyword& k : Keywords) {
        if (s.AcceptText(k.Text)) {
            keyword = &k;
            break;
        }
    }
    if (!keyword) return false;
    ItemKind kind = keyword->Kind;
    // After "wait", "time" gives a time wait, "follow" a follow wait, and anything else, nothing
    // included, an operator wait.
    if (kind == ikNone) {
        s.SkipSpaces();
        if (s.AcceptText("time")) {
            s.SkipSpaces();
            kind = ikWaitTime;
        } else if (s.AcceptText("follow")) {
            kind = ikWaitFollow;
        } else {
            kind = ikWaitOperator;
        }
    }

    // Shouts read no length or fade: everything after the keyword is their text.
    const bool shout = kind == ikShout || kind == ikWaitShout;
    bool blocking = true;
    int32_t length = 0;
    int32_t fade = 0;
    if (!shout) {
        s.SkipSpaces();
        if (s.Accept('(')) {
            length = ParsePlayTime(s);
            s.Accept(')');
            blocking = false;
        } else {
            length = ParsePlayTime(s);
        }
        s.SkipSpaces();
        if (s.Accept('[')) {
            fade = ParseFade(s);
            s.Accept(']');
        }
    }
    s.SkipSpaces();

    if (IsWait(kind)) {
        Kind = kind;
        // A time wait keeps the parsed time as its start; its length and fade stay 0.
        if (kind == ikWaitTime) Start = length;
        length = 0;
        fade = 0;
        Blocking = blocking;
    } else {
        // The rest of the line is the name for named kinds, whose keyword number is dropped; other
        // kinds keep the number and ignore the rest.
        const aStrd rest(s.Ptr + s.Position, s.Remaining());
        Init(kind, In(NamedKinds, kind) ? 0 : keyword->Number, In(NamedKinds, kind) ? rest : aStrd());
        // Init forced Blocking on; only media-length kinds take the parsed flag back.
        if (HasMediaLength()) Blocking = blocking;
    }
    // The parsed length and fade replace the ones Init set, and SetFade raises the length to the
    // fade: a length of 0 with a fade of 500 ends as 500.
    Length = length;
    SetFade(fade);
    return true;
}
