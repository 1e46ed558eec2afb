/*
 * Tests SetCapFace, which keeps the capture server's settings as six entries under a settings
 * group and connects with them. Each fixture resets the settings root and declares a fresh
 * "Settings" group. It also lends the fixture's board through the factory to every machine except
 * "unreachable". The tests check the declared entries, their clamping, the commands sent when
 * connecting and the change count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BorrowedCapServer.h"
#include "Clock.h"
#include "ScopedCapServerFactory.h"
#include "SetCapFace.h"
#include "SimCapServer.h"
#include "aClNode.h"
#include "aClRoot.h"

namespace {

// A fresh settings tree with the main window's "Settings" group, and a factory that lends the
// fixture's board to every machine except "unreachable".
class SetCapFaceTest : public ::testing::Test {
protected:
    FakeClock Clock{LocalTime{2002, 12, 24, 2, 16, 0, 0, 0}};
    ScopedClock Installed{Clock};
    SimCapServer Board;
    std::vector<std::string> Asked;
    ScopedCapServerFactory Factory{[this](const std::string& name) -> std::unique_ptr<ITMrvCapServer> {
        Asked.push_back(name);
        if (name == "unreachable") return nullptr;
        return std::make_unique<BorrowedCapServer>(Board);
    }};
    aClEntry Group;

    SetCapFaceTest() {
        // Resetting both before and after each test keeps entries from other tests out of this
        // tree.
        aClRoot::ResetForTesting();
        Group.DeclareTop("Settings", nullptr, aFlags{clKey});
    }
    ~SetCapFaceTest() override { aClRoot::ResetForTesting(); }

    std::vector<std::string> Commands() const {
        std::vector<std::string> texts;
        for (const SimCapServer::Command& c : Board.Commands)
            texts.push_back(c.Text);
        return texts;
    }
};

TEST_F(SetCapFaceTest, DeclaresTheSixSettingsAndIsTheInstance) {
    // Instance points at a SetCapFace only while one exists and is cleared when it is destroyed.
    EXPECT_EQ(SetCapFace::Instance(), nullptr);
    {
        SetCapFace face(Group);
        EXPECT_EQ(SetCapFace::Instance(), &face);
        EXPECT_FALSE(face.Running);
        EXPECT_EQ(face.ChangeCount, 0);
        struct Case {
            const char* name;
            aClEntry& entry;
            const char* text;
        } cases[] = {{"MachineName", face.MachineName, ""},
                     {"WorkFolder", face.WorkFolder, ""},
                     {"VideoPort", face.VideoPort, "0"},
                     {"JpegRate", face.JpegRate, "6000"},
                     {"IsPal", face.IsPal, "0"},
                     {"SoundDevice", face.SoundDevice, "0"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_NE(c.entry.Node, nullptr);
            EXPECT_EQ(c.entry.Node->Parent, Group.Node);
            EXPECT_EQ(c.entry.Node->Name.Str(), c.name);
            EXPECT_EQ(c.entry.Text().Str(), c.text);
            // Each setting is stored per user, is not a key and starts inactive.
            EXPECT_TRUE(c.entry.Node->Flags.Test(clStoreUser));
            EXPECT_FALSE(c.entry.Node->Flags.Test(clKey));
            EXPECT_FALSE(c.entry.Node->Flags.Test(clActive));
        }
    }
    EXPECT_EQ(SetCapFace::Instance(), nullptr);
}

TEST_F(SetCapFaceTest, IntegerSettingsClampToTheirRange) {
    SetCapFace face(Group);
    struct Case {
        aClEntry& entry;
        int32_t written, stored;
    } cases[] = {{face.JpegRate, 20000, 16000}, {face.JpegRate, 500, 1000},
                 {face.JpegRate, 8000, 8000},   {face.IsPal, 2, 1},
                 {face.IsPal, -1, 0},           {face.VideoPort, 101, 100},
                 {face.VideoPort, -3, 0},       {face.SoundDevice, 100, 100}};
    for (const Case& c : cases) {
        c.entry.SetInt(c.written);
        EXPECT_EQ(c.entry.Int(), c.stored) << c.entry.Node->Name.Str() << " " << c.written;
    }
}

TEST_F(SetCapFaceTest, WithoutMachineNameNothingIsConnected) {
    SetCapFace face(Group);
    // An empty machine name still counts one change but never asks the factory.
    face.ConnectWithSettings();
    EXPECT_EQ(face.ChangeCount, 1);
    EXPECT_FALSE(face.Connected);
    EXPECT_TRUE(Asked.empty());
}

TEST_F(SetCapFaceTest, ConnectWithSettingsSendsTheStoredValues) {
    SetCapFace face(Group);
    face.MachineName.SetText("station");
    face.WorkFolder.SetText("/");
    face.VideoPort.SetInt(2);
    face.IsPal.SetInt(1);
    face.JpegRate.SetInt(9000);
    face.SoundDevice.SetInt(1);

    face.ConnectWithSettings();
    ASSERT_TRUE(face.Connected);
    // Connecting counted three changes. The commands are the four settings in ApplySettings order,
    // followed by a volume query of the work folder.
    EXPECT_EQ(face.ChangeCount, 3);
    EXPECT_EQ(Asked, std::vector<std::string>{"station"});
    EXPECT_EQ(Commands(), (std::vector<std::string>{"SetVideoInput(2, 1)", "SetAudioFormat(1, 44100, 16, 2)",
                                                    "SetVideoFormat(720, 576, 0, 1)",
                                                    "SetCompression(9000, 100, 0)", "QueryVolume(\"/\")"}));
    // The figures of the folder survive the poll that follows.
    EXPECT_GT(face.VolumeFigure2, 0);
    EXPECT_EQ(face.ErrorState, 0);

    // Settings changed later reach the server only when sent.
    Board.Commands.clear();
    // Writing a setting changes only the entry. SendSettings then sends all four setting commands
    // again, with the frame size third.
    face.IsPal.SetInt(0);
    EXPECT_TRUE(Board.Commands.empty());
    face.SendSettings();
    EXPECT_EQ(Commands()[2], "SetVideoFormat(720, 480, 0, 1)");
}

TEST_F(SetCapFaceTest, AnUnreachableMachineCountsTwoChanges) {
    SetCapFace face(Group);
    face.MachineName.SetText("unreachable");
    face.ConnectWithSettings();
    EXPECT_FALSE(face.Connected);
    // A failed connection counts two changes. SendFolder without a server sends nothing but still
    // counts one.
    EXPECT_EQ(face.ChangeCount, 2);
    face.SendFolder(); // harmless, still counted
    EXPECT_EQ(face.ChangeCount, 3);
}

} // namespace
