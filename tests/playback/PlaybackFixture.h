#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "AirFaceServer.h"
#include "AirServerFactory.h"
#include "ChnItemList.h"
#include "Clock.h"
#include "IGridView.h"
#include "MessageBox.h"
#include "PlaybackTick.h"
#include "SimAirServer.h"
#include "aClEntry.h"
#include "aClRoot.h"
#include "aClString.h"

// A grid that records what the list asks of it: repaint requests per row (cells and whole rows),
// repaints of everything, the current cell and scrolls to the top.
class RecordingGrid : public IGridView {
public:
    int32_t Rows = 0;
    int32_t Column = 0;
    int32_t Row = 0;
    std::map<int32_t, int32_t> Repaints;     // row -> requests for the row or one of its cells
    std::map<int32_t, int32_t> CellRepaints; // column * 100000 + row -> requests
    int32_t AllRepaints = 0;
    int32_t ScrollsToTop = 0;

    int32_t RowCount() const override { return Rows; }
    void SetRowCount(int32_t rows) override { Rows = rows; }
    void InvalidateCell(int32_t column, int32_t row) override {
        ++Repaints[row];
        ++CellRepaints[column * 100000 + row];
    }
    void InvalidateRow(int32_t row) override { ++Repaints[row]; }
    void InvalidateAll() override { ++AllRepaints; }
    int32_t CurrentColumn() const override { return Column; }
    int32_t CurrentRow() const override { return Row; }
    void SetCurrentCell(int32_t column, int32_t row) override {
        Column = column;
        Row = row;
    }
    void ScrollToTop() override { ++ScrollsToTop; }

    void Forget() {
        Repaints.clear();
        CellRepaints.clear();
        AllRepaints = 0;
    }
    int32_t CellRepaintsOf(int32_t column, int32_t row) const {
        const auto found = CellRepaints.find(column * 100000 + row);
        return found == CellRepaints.end() ? 0 : found->second;
    }
};

inline std::string Str(aStrd text) {
    return text.Str();
}

inline LocalTime At(int year, int month, int day, int hour, int minute, int second = 0) {
    return MakeLocalTime(year, month, day, hour, minute, second);
}

// Everything the playback side needs, in simulated time: a fake clock (10 March 2003, 10:00), a
// recording message box, a fresh settings tree with the capture settings "MachineName" and "WorkFolder",
// the program's AirFaceServer whose link creates SimAirServers, a play list bound to a recording grid,
// and a fresh temporary folder for files.
class PlaybackFixture : public ::testing::Test {
protected:
    FakeClock Clock{At(2003, 3, 10, 10, 0)};
    ScopedClock ClockInstalled{Clock};
    RecordingMessageBox Box;
    ScopedMessageBox BoxInstalled{Box};
    std::filesystem::path Folder;
    aClEntry Settings, MachineName, WorkFolder;
    SimAirServer* Sim = nullptr; // the server the link holds now (owned by the link)
    std::string LastMachine;     // the machine name of the last creation
    bool RefuseServers = false;  // creation answers null
    SimAirServer Template;       // settings copied into every new server
    AirServerFactory PreviousFactory;
    std::unique_ptr<AirFaceServer> Server;
    RecordingGrid Grid;
    ChnItemList List;

    void SetUp() override {
        aClRoot::ResetForTesting();
        Settings.Attach(aClRoot::Get().Top, "Settings");
        MachineName.Declare(Settings, "MachineName", std::make_unique<aClString>(), aFlags{clStoreUser});
        WorkFolder.Declare(Settings, "WorkFolder", std::make_unique<aClString>(), aFlags{clStoreUser});
        PreviousFactory = InstallAirServerFactory([this](const std::string& machine) {
            LastMachine = machine;
            if (RefuseServers) return std::unique_ptr<IMrvAirPlaybackServer>();
            auto server = std::make_unique<SimAirServer>();
            server->DriverDelay = Template.DriverDelay;
            server->DriverFault = Template.DriverFault;
            server->InitializeFails = Template.InitializeFails;
            server->LoadTime = Template.LoadTime;
            server->DefaultLength = Template.DefaultLength;
            Sim = server.get();
            return std::unique_ptr<IMrvAirPlaybackServer>(std::move(server));
        });
        Server = std::make_unique<AirFaceServer>();
        Server->DeclareSettings(Settings);
        Player().Link.UseCaptureSettings(MachineName, WorkFolder);

        static int serial = 0;
        Folder = std::filesystem::temp_directory_path() /
                 ("chronel-playback-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder);
    }

    void TearDown() override {
        // The list lets go of the player before the player goes.
        List.Erase();
        List.Player = nullptr;
        Server.reset();
        InstallAirServerFactory(std::move(PreviousFactory));
        std::error_code error;
        std::filesystem::remove_all(Folder, error);
        aClRoot::ResetForTesting();
    }

    AirFacePlayer& Player() { return Server->Player(); }

    // A file in the temporary folder with the given bytes; answers its full path.
    std::string MakeFile(const std::string& name, const std::string& bytes = "clip") {
        const std::filesystem::path path = Folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Opens the player and ticks until the server is ready.
    void OpenPlayer() {
        Player().Open(0, PlayerOptions());
        for (int i = 0; i < 100 && !Player().Ready; ++i)
            Player().Tick();
        ASSERT_TRUE(Player().Ready);
    }

    // Binds the list to the grid and the player, armed, as the playback page does.
    void BindList() {
        List.Bind(&Grid);
        List.Player = &Player();
        Player().Hold = true;
        List.Arm(true);
    }

    // ms of simulated time in main-loop ticks of 100 ms (the last one shorter).
    void Run(int64_t ms) {
        while (ms > 0) {
            const int64_t step = ms < 100 ? ms : 100;
            Clock.Advance(step);
            PlaybackTick(Player(), List);
            ms -= step;
        }
    }
};
