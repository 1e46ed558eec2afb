/*
 * Declares the six per-user settings on construction and registers the object as the process's
 * single instance, which Instance answers. ConnectWithSettings connects to the stored machine,
 * then pushes the settings and the work folder and polls once.
 */
#include "SetCapFace.h"

#include <cassert>
#include <memory>

#include "aClInt.h"
#include "aClString.h"

namespace {
SetCapFace* TheInstance = nullptr;
} // namespace

SetCapFace::SetCapFace(const aClEntry& group) {
    const aFlags stored{clStoreUser};
    MachineName.Declare(group, "MachineName", std::make_unique<aClString>(), stored);
    WorkFolder.Declare(group, "WorkFolder", std::make_unique<aClString>(), stored);
    VideoPort.Declare(group, "VideoPort", std::make_unique<aClInt>(0, 0, 100), stored);
    JpegRate.Declare(group, "JpegRate", std::make_unique<aClInt>(6000, 1000, 16000), stored);
    IsPal.Declare(group, "IsPal", std::make_unique<aClInt>(0, 0, 1), stored);
    SoundDevice.Declare(group, "SoundDevice", std::make_unique<aClInt>(0, 0, 100), stored);
    assert(TheInstance == nullptr && "one SetCapFace per process");
    TheInstance = this;
}

SetCapFace::~SetCapFace() {
    // Only the registered object clears the pointer, so destroying any other object leaves the
    // instance in place.
    if (TheInstance == this) TheInstance = nullptr;
}

SetCapFace* SetCapFace::Instance() {
    return TheInstance;
}

void SetCapFace::ConnectWithSettings() {
    // Raised before the empty-name check so the status line redraws even when no machine is set;
    // the second raise marks the connection attempt, whatever its outcome.
    ++ChangeCount;
    if (MachineName.Text().Empty()) return;
    ++ChangeCount;
    if (!Connect(MachineName.Text())) return;
    SendSettings();
    SendFolder();
    Poll();
}

void SetCapFace::SendSettings() {
    ApplySettings(VideoPort.Int(), IsPal.Int() != 0, JpegRate.Int(), SoundDevice.Int());
}

void SetCapFace::SendFolder() {
    QueryFolder(WorkFolder.Text());
    ++ChangeCount;
}
