/*
 * Wraps a playback server object made by CreateAirServer. Connect replaces any server held, and
 * the poll methods copy its driver, play and cue states into fields. The relay methods answer
 * neutral values while nothing is held. A file-scope pointer records the last link constructed,
 * for PlaybackLink.
 */
#include "MrvAirFace.h"

#include "AirServerFactory.h"

namespace {

MrvAirFace* Recorded = nullptr;

bool EndsWithSeparator(std::string_view path) {
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

} // namespace

MrvAirFace* PlaybackLink() {
    return Recorded;
}

MrvAirFace::MrvAirFace() {
    Recorded = this;
}

MrvAirFace::~MrvAirFace() {
    Disconnect();
    // A later link may have taken the record, so only this link's own record is cleared.
    if (Recorded == this) Recorded = nullptr;
}

void MrvAirFace::UseCaptureSettings(const aClEntry& machineName, const aClEntry& workFolder) {
    MachineName = machineName;
    WorkFolder = workFolder;
}

bool MrvAirFace::Connect() {
    // Disconnect first closes a server already held, so an old server is closed before a new one
    // is created.
    Disconnect();
    PlaybackMode = true;
    Held = CreateAirServer(MachineName.Text().Str());
    Connected = Held != nullptr;
    return Connected;
}

void MrvAirFace::Disconnect() {
    if (Held) Held->Close();
    Held.reset();
    PlayState = 0;
    CueState = 0;
    DriverState = 0;
    Connected = false;
}

void MrvAirFace::PollDriverState() {
    // Once the driver reads 2 (available), it is not asked again until Disconnect resets the
    // state.
    if (!Held || DriverState == 2) return;
    int32_t state = 0;
    Held->GetDriverState(state);
    DriverState = state;
}

void MrvAirFace::InitServer() {
    if (!Held) return;
    Held->Initialize(32);
    PollStatus();
}

void MrvAirFace::PollStatus() {
    if (!Held) return;
    int32_t play = 0;
    int32_t cue = 0;
    Held->GetStatus(play, cue);
    PlayState = play;
    CueState = cue;
}

void MrvAirFace::Cue(aStrd path) {
    if (Held) Held->CueFile(path.Str());
}

void MrvAirFace::Play() {
    if (Held) Held->Play();
}

double MrvAirFace::CuedLength() {
    double seconds = 0.0;
    if (Held) Held->GetCuedLength(seconds);
    return seconds;
}

std::string MrvAirFace::ErrorText() {
    std::string text;
    if (Held) Held->GetErrorText(text);
    return text;
}

double MrvAirFace::FileLength(aStrd path) {
    if (!Held) return 0.0;
    // Starting at -1.0 makes a failed call read as not playable.
    double seconds = -1.0;
    Held->GetFileLength(path.Str(), seconds);
    return seconds;
}

void MrvAirFace::SetPlayFolder(aStrd path) {
    std::string folder = path.Empty() ? WorkFolder.Text().Str() : path.Str();
    // "/media" becomes "/media/"; a path that ends in "\" is kept as it is.
    if (!EndsWithSeparator(folder)) folder += '/';
    PlayFolder.SetText(folder);
}

std::string MrvAirFace::FileList() {
    std::string names;
    if (!Held) return names;
    if (PlayFolder.Text().Empty()) SetPlayFolder(WorkFolder.Text());
    Held->GetFileList(PlayFolder.Text().Str(), names);
    return names;
}
