/*
 * Tests drive ChnPlayer on a FakeClock installed by ScopedClock. Open sets the player day and Tick
 * moves it past midnight, while Take moves the cued row onto one of five layers. ReadyForNext
 * decides whether a next take may happen, and RunningRemain gives the remaining run.
 * AirFacePlayerTest and PrepareTest use PlaybackFixture's simulated server (Sim), its Template
 * settings and a recording Box. They check that the link becomes ready over ticks, that movies
 * load to learn their length, and that a load failure shows one error box. Calls must come in
 * order: Open first, then Cued set to a row that outlives the player's use of it, then Tick or
 * Take.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AirFaceServer.h"
#include "ChnPlayer.h"
#include "PlayTime.h"
#include "PlaybackFixture.h"

namespace {

// ---- the player day ----

TEST(ChnPlayer, DayBeginsAtOpenAndRunsOnPastMidnightOnce) {
    // 23:59 gives Now = 23 * 3600000 + 59 * 60000 = 86340000. BaseDay packs the date as year *
    // 65536 + month * 256 + day.
    FakeClock clock(At(2003, 3, 10, 23, 59));
    ScopedClock installed(clock);
    ChnPlayer player;
    EXPECT_TRUE(player.Open(0, PlayerOptions()));
    EXPECT_EQ(player.Now, 86340000);
    EXPECT_EQ(player.BaseDay, 2003 * 65536 + 3 * 256 + 10);

    // 90 s later is 00:00:30. ClockMs counts from the clock's own midnight, while Now keeps
    // counting from the player day, so it adds OneDay.
    clock.Advance(90000); // 00:00:30 of the next day
    player.Tick();
    EXPECT_EQ(player.ClockMs, 30000);
    EXPECT_EQ(player.Now, OneDay + 30000);
    clock.Advance(OneDay); // a second midnight adds nothing more
    player.Tick();
    EXPECT_EQ(player.Now, OneDay + 30000);

    // Opening again starts a new player day on the current date, and every layer's Start is moved
    // to the new Now.
    player.Open(0, PlayerOptions()); // a new player day
    EXPECT_EQ(player.Now, 30000);
    EXPECT_EQ(player.BaseDay, 2003 * 65536 + 3 * 256 + 12);
    for (const ChnPlayItem& layer : player.Layers)
        EXPECT_EQ(layer.Start, 30000);
}

// ---- takes ----

// A player at 10:00 with something on every layer: a picture, a sound, an animated logo, the logo "l.png"
// turned on, and a shout.
class TakeTest : public ::testing::Test {
protected:
    // The clock stands at 10:00, so a take after Clock.Advance(n) starts at 36000000 + n.
    FakeClock Clock{At(2003, 3, 10, 10, 0)};
    ScopedClock Installed{Clock};
    ChnPlayer Player;
    ChnItem Row;

    // Called again by the table-driven test before each case, to put the five starting layers
    // back.
    void SetUp() override {
        Player.Open(0, PlayerOptions());
        Player.Layers[ChnPlayer::LayerBackground].TakeFrom(ChnItem(ikPicture), 0);
        Player.Layers[ChnPlayer::LayerClip].TakeFrom(ChnItem(ikSound), 0);
        Player.Layers[ChnPlayer::LayerTitle].TakeFrom(ChnItem(ikAnimLogo), 0);
        ChnItem logo;
        logo.Init(ikLogoOn, 0, "l.png");
        Player.Layers[ChnPlayer::LayerLogo].TakeFrom(logo, 0);
        Player.Layers[ChnPlayer::LayerPause].TakeFrom(ChnItem(ikShout), 0);
    }
    // Row lives in the fixture because the player keeps only a pointer to it in Cued.
    void Cue(ItemKind kind) {
        Row.Init(kind, 1, "/media/x");
        Row.SetLength(4000);
        Row.State = stReady;
        Player.Cued = &Row;
    }
    // Kinds gives the layer kinds as numbers joined by spaces, with none after the fifth layer, in
    // the "4 6 13 9 17" form the tables expect.
    std::string Kinds() const {
        std::string kinds;
        for (const ChnPlayItem& layer : Player.Layers)
            kinds += std::to_string(layer.Kind) + (&layer == &Player.Layers[4] ? "" : " ");
        return kinds;
    }
};

TEST_F(TakeTest, EachKindGoesToItsLayer) {
    // Layer kinds after the take: background, clip, title, logo, pause (before: 4 6 13 9 17).
    const struct {
        ItemKind Kind;
        bool LogoLocked, TitlesOff;
        const char* Layers;
    } cases[] = {
        {ikPause, false, false, "4 6 13 9 1"},
        {ikShout, false, false, "4 6 13 9 17"},
        {ikVideo, false, false, "2 0 13 9 0"},
        {ikPicture, false, false, "4 6 13 9 0"}, // a sound keeps playing under a picture
        {ikMovie, false, false, "0 5 0 10 0"},   // the animated logo goes, the logo turns off
        {ikSound, false, false, "4 6 13 9 0"},
        {ikSoundOff, false, false, "4 0 13 9 0"},
        {ikLogo, false, false, "4 6 0 8 0"},
        {ikLogo, true, false, "4 6 13 9 0"},
        {ikLogoOff, false, false, "4 6 0 10 0"},
        {ikTitle, false, false, "4 6 11 9 0"},
        {ikTitle, false, true, "4 6 13 9 0"},
        {ikTitleOff, false, false, "4 6 0 10 0"},
        {ikAnimLogo, false, false, "4 0 13 9 0"},
        {ikAnimLogo, true, false, "4 6 13 9 0"}, // locked: only the pause layer changes
    };
    // After every take, whatever layer it reaches, Cued is cleared and the row is back in stIdle.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.Kind << (c.LogoLocked ? " logo locked" : "")
                                        << (c.TitlesOff ? " titles off" : ""));
        SetUp();
        Player.LogoLocked = c.LogoLocked;
        Player.TitlesOff = c.TitlesOff;
        Cue(c.Kind);
        Clock.Advance(1000);
        Player.Take();
        EXPECT_EQ(Kinds(), c.Layers);
        EXPECT_EQ(Player.Cued, nullptr);
        EXPECT_EQ(Row.State, stIdle); // the row waits again
    }
}

TEST_F(TakeTest, TakenLayerStartsNowWithTheRowsValues) {
    Cue(ikMovie);
    Row.Blocking = false;
    Clock.Advance(2500);
    // Taken 2500 ms after 10:00, so Start is 36002500. Length, Remain, Blocking and Name come from
    // the row, and the layer stays stStarted, as the base player has no server to confirm it.
    Player.Take();
    const ChnPlayItem& clip = Player.Layers[ChnPlayer::LayerClip];
    EXPECT_EQ(clip.State, stStarted);
    EXPECT_EQ(clip.Start, 10 * 3600000 + 2500);
    EXPECT_EQ(clip.Length, 4000);
    EXPECT_EQ(clip.Remain, 4000);
    EXPECT_FALSE(clip.Blocking);
    EXPECT_EQ(Str(clip.Name.Strd()), "/media/x");
}

TEST_F(TakeTest, LogoOffKeepsTheLayersLogoName) {
    Cue(ikLogoOff);
    // A logo-off row named "/media/x" does not overwrite the layer's "l.png".
    Player.Take();
    EXPECT_EQ(Player.Layers[ChnPlayer::LayerLogo].Name.Strd().Str(), "l.png");
}

TEST_F(TakeTest, OnlyReadyRowsAreTakenAndWaitsAreUncued) {
    Cue(ikMovie);
    Row.State = stLoad;
    Player.Hold = true;
    // A row still loading is not taken: Cued and the layers stay as they were, though Hold is
    // cleared all the same.
    Player.Take();
    EXPECT_EQ(Player.Cued, &Row);
    EXPECT_FALSE(Player.Hold); // the base player clears Hold first
    EXPECT_EQ(Kinds(), "4 6 13 9 17");

    ChnItem wait(ikWaitFollow);
    wait.State = stReady;
    Player.Cued = &wait;
    // A wait row is never placed on a layer: it is only uncued and set back to stIdle.
    Player.Take();
    EXPECT_EQ(Player.Cued, nullptr);
    EXPECT_EQ(wait.State, stIdle);
    EXPECT_EQ(Kinds(), "4 6 13 9 17");
}

TEST_F(TakeTest, ReadyForNextWaitsForBlockingLayers) {
    ChnPlayItem& clip = Player.Layers[ChnPlayer::LayerClip];
    clip.TakeFrom(ChnItem(ikMovie), 0);
    clip.State = stRunning;
    Cue(ikMovie);
    Player.Hold = false;
    // A running blocking clip holds back the next take until it stops blocking or ends. Hold,
    // Paused, a cued row that is not ready, or a cued summary each hold it back as well.
    EXPECT_FALSE(Player.ReadyForNext());
    clip.Blocking = false; // a parenthesised movie does not hold up what follows
    EXPECT_TRUE(Player.ReadyForNext());
    clip.Blocking = true;
    clip.SetState(stEnded);
    EXPECT_TRUE(Player.ReadyForNext());

    Player.Hold = true;
    EXPECT_FALSE(Player.ReadyForNext());
    Player.Hold = false;
    Player.Paused = true;
    EXPECT_FALSE(Player.ReadyForNext());
    Player.Paused = false;
    Row.State = stLoad;
    EXPECT_FALSE(Player.ReadyForNext());
    Row.Kind = ikSummary;
    Row.State = stReady;
    EXPECT_FALSE(Player.ReadyForNext());
}

TEST_F(TakeTest, RunningRemainIsTheLongestBlockingRun) {
    EXPECT_EQ(Player.RunningRemain(), 0); // nothing runs: the layers are only started
    ChnPlayItem& clip = Player.Layers[ChnPlayer::LayerClip];
    ChnPlayItem& pause = Player.Layers[ChnPlayer::LayerPause];
    clip.State = pause.State = stRunning;
    clip.Remain = 3000;
    pause.Remain = 5000;
    pause.Blocking = false;
    // Both layers run, but only the blocking clip counts, so the pause layer's 5000 ms is ignored.
    EXPECT_EQ(Player.RunningRemain(), 3000);
}

// ---- the player of this program, with its server ----

class AirFacePlayerTest : public PlaybackFixture {
protected:
    ChnItem Row;

    void CueMovie(const std::string& path) {
        Row.Init(ikMovie, 0, path);
        Player().Cued = &Row;
    }
};

TEST_F(AirFacePlayerTest, ReadyOnlyOnceTheServerIs) {
    Template.DriverDelay = 300;
    // With a 300 ms driver delay, Open connects but returns false, since the server is not ready
    // yet. Readiness arrives on the first Tick after the delay, and it raises Changes.
    EXPECT_FALSE(Player().Open(0, PlayerOptions()));
    EXPECT_TRUE(Player().Link.Connected);
    const uint32_t changes = Player().Changes;
    Player().Tick();
    EXPECT_FALSE(Player().Ready);
    Clock.Advance(300);
    Player().Tick();
    EXPECT_TRUE(Player().Ready);
    EXPECT_EQ(Player().Link.PlayState, 1);
    EXPECT_GT(Player().Changes, changes);
    Player().Close();
    EXPECT_FALSE(Player().Link.Connected);
}

TEST_F(AirFacePlayerTest, ServerThatNeverInitialisesKeepsItsLink) {
    // A server whose initialisation fails ends in DriverState 2 and never becomes Ready, and Close
    // leaves its link connected.
    Template.InitializeFails = true;
    Player().Open(0, PlayerOptions());
    Player().Tick();
    EXPECT_EQ(Player().Link.DriverState, 2);
    EXPECT_FALSE(Player().Ready);
    Player().Close();
    EXPECT_TRUE(Player().Link.Connected);
}

TEST_F(AirFacePlayerTest, CuedMovieLoadsAndBecomesReadyWithTheServersLength) {
    OpenPlayer();
    const std::string clip = MakeFile("a.avi");
    // 12.3456 s is cut to 12345 ms, not rounded. The load takes 500 ms on the simulated clock, so
    // the row is still stLoad at 400.
    Sim->SetFileLength(clip, 12.3456);
    CueMovie(clip);
    Player().Tick();
    EXPECT_EQ(Row.State, stLoad);
    EXPECT_EQ(Sim->CuedPath(), clip);
    Clock.Advance(400);
    Player().Tick();
    EXPECT_EQ(Row.State, stLoad);
    Clock.Advance(100);
    Player().Tick();
    EXPECT_EQ(Row.State, stReady);
    EXPECT_EQ(Row.Length, 12345);
    EXPECT_EQ(Row.Fade, 100); // set directly: the fade stays
}

TEST_F(AirFacePlayerTest, FailedLoadShowsOnePrepareErrorBox) {
    OpenPlayer();
    CueMovie((Folder / "gone.avi").string());
    // Twenty ticks of 100 ms give the load 2 s to fail. The repeated ticks still produce a single
    // box.
    for (int i = 0; i < 20; ++i) {
        Clock.Advance(100);
        Player().Tick();
    }
    EXPECT_EQ(Row.State, stError);
    ASSERT_EQ(Box.Messages.size(), 1u);
    EXPECT_EQ(Box.Messages[0].Caption, "Prepare Error");
    EXPECT_EQ(Box.Messages[0].Icon, MessageIcon::Exclamation);
    EXPECT_EQ(Box.Messages[0].Buttons, MessageButtons::Ok);
    EXPECT_NE(Box.Messages[0].Text.find("gone.avi"), std::string::npos);
    Player().Hold = false;
    // Take leaves an errored row cued.
    Player().Take(); // an error is never taken
    EXPECT_EQ(Player().Cued, &Row);
}

TEST_F(AirFacePlayerTest, OtherContentKindsAreNeverLoaded) {
    OpenPlayer();
    Row.Init(ikPicture, 0, MakeFile("p.bmp"));
    Player().Cued = &Row;
    const uint32_t changes = Player().Changes;
    // A picture never reaches the server and stays stIdle, yet each Tick still raises Changes by
    // one.
    Player().Tick();
    Player().Tick();
    EXPECT_EQ(Row.State, stIdle);
    EXPECT_EQ(Sim->CuedPath(), "");
    EXPECT_EQ(Player().Changes, changes + 2);
}

TEST_F(AirFacePlayerTest, TakePlaysAndTheServerEndsTheMovie) {
    OpenPlayer();
    const std::string clip = MakeFile("a.avi");
    Sim->SetFileLength(clip, 3.0);
    CueMovie(clip);
    Player().Tick();
    Clock.Advance(500);
    Player().Tick();
    ASSERT_EQ(Row.State, stReady);

    Player().Hold = true;
    // The take clears Hold and starts the clip on the server. The layer reads stRunning right
    // after, without a separate Tick.
    Player().Take();
    const ChnPlayItem& layer = Player().Layers[ChnPlayer::LayerClip];
    EXPECT_EQ(layer.State, stRunning); // confirmed by the tick that follows the take
    EXPECT_EQ(Sim->PlayingPath(), clip);
    EXPECT_FALSE(Player().Hold);
    Clock.Advance(2999);
    Player().Tick();
    EXPECT_EQ(layer.State, stRunning); // a movie has no own length: only the server ends it
    // 3000 ms of the server's 3.0 s minus 2999 elapsed leaves Remain 1; one more millisecond and
    // the server ends it.
    EXPECT_EQ(layer.Remain, 1);
    Clock.Advance(1);
    Player().Tick();
    EXPECT_EQ(layer.State, stEnded);
}

TEST_F(AirFacePlayerTest, TakeOfALoadingRowChangesNothing) {
    OpenPlayer();
    CueMovie(MakeFile("a.avi"));
    Player().Tick();
    ASSERT_EQ(Row.State, stLoad);
    Player().Hold = true;
    const uint32_t changes = Player().Changes;
    // Unlike the base player, this player returns before touching Hold when the cued row is still
    // loading, so neither Hold nor Changes moves.
    Player().Take();
    EXPECT_TRUE(Player().Hold);
    EXPECT_EQ(Player().Changes, changes);
    EXPECT_EQ(Player().Cued, &Row);

    ChnItem summary(ikSummary);
    Player().Cued = &summary;
    // A summary is uncued with one change, and Hold stays set.
    Player().Take();
    EXPECT_EQ(Player().Cued, nullptr);
    EXPECT_TRUE(Player().Hold);
    EXPECT_EQ(Player().Changes, changes + 1);
}

// ---- preparing rows ----

using PrepareTest = PlaybackFixture;

TEST_F(PrepareTest, AsksTheServerForMovieLengths) {
    ChnItem movie;
    movie.Init(ikMovie, 0, MakeFile("a.avi"));
    // Before Open there is no server: Prepare fails, marks the movie stError, and leaves the
    // default 100 ms length.
    EXPECT_FALSE(Prepare(movie)); // the player is not ready
    EXPECT_EQ(movie.State, stError);
    EXPECT_EQ(movie.Length, 100);

    OpenPlayer();
    Sim->SetFileLength(Str(movie.Name.Strd()), 12.3456);
    EXPECT_TRUE(Prepare(movie));
    EXPECT_EQ(movie.State, stIdle);
    EXPECT_EQ(movie.Length, 12345);
    EXPECT_EQ(movie.Fade, 100);

    // Only movies ask the server; a picture keeps the length and fade it was given.
    ChnItem picture;
    picture.Init(ikPicture, 0, "p.bmp");
    picture.SetLength(5000);
    picture.SetFade(200);
    const int32_t fade = picture.Fade;
    EXPECT_TRUE(Prepare(picture));
    EXPECT_EQ(picture.State, stIdle);
    EXPECT_EQ(picture.Length, 5000);
    EXPECT_EQ(picture.Fade, fade);

    for (const char* name : {"missing.avi", "nan.avi", "negative.avi"}) {
        SCOPED_TRACE(name);
        ChnItem bad;
        const std::string path =
            std::string(name) == "missing.avi" ? (Folder / name).string() : MakeFile(name);
        Sim->SetFileLength(path, std::string(name) == "nan.avi" ? std::nan("") : -2.0);
        bad.Init(ikMovie, 0, path);
        EXPECT_FALSE(Prepare(bad));
        EXPECT_EQ(bad.State, stError);
        EXPECT_EQ(bad.Length, 100);
    }
}

} // namespace
