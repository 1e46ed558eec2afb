#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BorrowedCapServer.h"
#include "CapQueue.h"
#include "Clock.h"
#include "JobList.h"
#include "ManCapFace.h"
#include "ScopedCapServerFactory.h"
#include "SimCapServer.h"
#include "aClRoot.h"

// A capture station in simulated time: the program's clock stands at 24 Dec 2002 16:00:00.000, a
// simulated board is lent to the link for any machine name, the settings tree is fresh, and the job
// runner with its job list and queue are ready. WorkFolder is a fresh folder, removed afterwards.

inline LocalTime At(int hour, int minute, int second = 0, int millisecond = 0) {
    return MakeLocalTime(2002, 12, 24, hour, minute, second, millisecond);
}

inline int64_t Ms(int hour, int minute, int second = 0, int millisecond = 0) {
    return LocalTimeToMs(At(hour, minute, second, millisecond));
}

class CaptureStation : public ::testing::Test {
protected:
    // Resets the settings tree before the runner declares into it and after the runner is gone.
    struct FreshSettings {
        FreshSettings() { aClRoot::ResetForTesting(); }
        ~FreshSettings() { aClRoot::ResetForTesting(); }
    };
    struct TempFolder {
        std::string Path;
        TempFolder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "chronel-cap-XXXXXX").string();
            if (mkdtemp(pattern.data())) Path = pattern;
        }
        ~TempFolder() {
            std::error_code error;
            std::filesystem::remove_all(Path, error);
        }
    };

    FakeClock Clock{At(16, 0)};
    ScopedClock Installed{Clock};
    TempFolder Folder;
    SimCapServer Board;
    ScopedCapServerFactory Factory{[this](const std::string&) -> std::unique_ptr<ITMrvCapServer> {
        return std::make_unique<BorrowedCapServer>(Board);
    }};
    FreshSettings Fresh;
    aClEntry Group = SettingsGroup();
    ManCapFace Runner{Group};
    JobList List;
    CapQueue Queue{Runner, List};

    static aClEntry SettingsGroup() {
        aClEntry group;
        group.DeclareTop("Settings", nullptr, aFlags{clKey});
        return group;
    }

    void Connect() {
        Runner.MachineName.SetText("station");
        Runner.WorkFolder.SetText(Folder.Path);
        Runner.ConnectWithSettings();
        ASSERT_TRUE(Runner.Connected);
        Board.Commands.clear();
    }

    void AddLines(std::vector<std::string> lines) { Queue.AddScriptLines(lines); }

    // One main-loop tick 100 ms later.
    QueueStepResult Step() {
        Clock.Advance(100);
        return Queue.QueueStep();
    }
    // Ticks the runner alone every 100 ms until the clock reaches ms.
    void TickUntil(int64_t ms) {
        while (LocalTimeToMs(Clock.Now()) < ms) {
            Clock.Advance(100);
            Runner.Tick();
        }
    }
    // Steps the queue every 100 ms until the clock reaches ms.
    void StepUntil(int64_t ms) {
        while (LocalTimeToMs(Clock.Now()) < ms)
            Step();
    }

    std::string StateOf(int32_t row) const { return std::string(List.Row(row).SubItem(2)); }
    std::string DetailOf(int32_t row) const { return std::string(List.Row(row).SubItem(3)); }

    std::vector<std::string> Commands() const {
        std::vector<std::string> texts;
        for (const SimCapServer::Command& c : Board.Commands)
            texts.push_back(c.Text);
        return texts;
    }
    std::string OpenFileOf(const std::string& name) const {
        return "OpenFile(\"" + Folder.Path + "/" + name + "\", 1, 1, 1, 1)";
    }
};
