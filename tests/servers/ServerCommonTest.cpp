/*
 * Tests the shared server pieces, one table of cases per test with SCOPED_TRACE naming the failing
 * case: confining client paths to media folders, reading and comparing access tokens, writing log
 * lines, parsing daemon command lines, and turning a machine name typed in the console into a
 * connection target. The path tests share a fixture that builds a real folder tree in a temporary
 * folder, with links pointing out of the media folder, before any case runs.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "MediaRoots.h"
#include "SecretFile.h"
#include "ServerAddress.h"
#include "ServerLog.h"
#include "ServerOptions.h"
#include "TestFolder.h"

namespace {

// --- Path confinement -------------------------------------------------------------------------------

class MediaRootsTest : public ::testing::Test {
protected:
    TestFolder Temp;
    // Members are initialised in declaration order, so Media must stay below Temp, whose Path it
    // reads.
    std::string Media = Temp / "media";
    MediaRoots Roots;

    void SetUp() override {
        MakeFolder(Media + "/sub");
        MakeFolder(Temp / "outside");
        // A sibling whose name starts with the root's name, to show that containment is checked by
        // path component rather than by string prefix.
        MakeFolder(Temp / "media2");
        WriteFile(Media + "/clip.mpg", "x");
        WriteFile(Temp / "outside/secret", "x");
        // Links placed inside the root but pointing outside it, so the cases can show that
        // resolution follows links before checking containment.
        std::filesystem::create_directory_symlink(Temp / "outside", Media + "/out");
        std::filesystem::create_symlink(Temp / "outside/secret", Media + "/secret-link");
        std::string reason;
        // ASSERT inside SetUp ends the test when the root cannot be added, so no case runs against
        // an empty set of roots.
        ASSERT_TRUE(Roots.Add(Media, reason)) << reason;
    }
};

TEST_F(MediaRootsTest, PathsResolveInsideTheMediaFoldersOrAreRefused) {
    // A single component of MaxPathBytes letters, so the whole path is longer than the limit by
    // the length of Media plus one.
    const std::string longPath = Media + "/" + std::string(MediaRoots::MaxPathBytes, 'a');
    struct Case {
        std::string Path;
        MediaRoots::Use Use;
        bool Ok;
        std::string Resolved; // when Ok
    };
    using U = MediaRoots::Use;
    // Existing accepts a missing file inside the root, while NewFile refuses the root itself, a
    // trailing slash and any file whose parent folder is missing or leads out. The missing/..
    // cases show that a ".." after a missing folder still lands on, and is judged by, the real
    // entry it reaches.
    const std::vector<Case> cases = {
        {Media + "/clip.mpg", U::Existing, true, Media + "/clip.mpg"},
        {Media + "/sub/../clip.mpg", U::Existing, true, Media + "/clip.mpg"},
        {Media, U::Existing, true, Media},       // exactly the root
        {Media + "/", U::Existing, true, Media}, // the play folder's form
        {Media + "/missing.mpg", U::Existing, true, Media + "/missing.mpg"},
        {Media + "/../outside/secret", U::Existing, false, ""}, // ".." out of the root
        {Media + "/out/secret", U::Existing, false, ""},        // a folder link out of the root
        {Media + "/secret-link", U::Existing, false, ""},       // a file link out of the root
        {Media + "/missing/../../outside/secret", U::Existing, false, ""},
        // ".." after a missing folder, landing on a link out of the root
        {Media + "/missing/../secret-link", U::Existing, false, ""},
        {Media + "/missing/../out/secret", U::Existing, false, ""},
        {Media + "/missing/../out/", U::Existing, false, ""},
        {Media + "/missing/../sub/new.mpg", U::Existing, true, Media + "/sub/new.mpg"},
        {"/etc/passwd", U::Existing, false, ""},     // absolute, elsewhere
        {Temp / "media2/x", U::Existing, false, ""}, // a sibling sharing the root's prefix
        {"media/clip.mpg", U::Existing, false, ""},  // relative
        {longPath, U::Existing, false, ""},
        {Media + std::string("/a\0b", 4), U::Existing, false, ""},
        {Media + "/new.avi", U::NewFile, true, Media + "/new.avi"},
        {Media + "/sub/../new.avi", U::NewFile, true, Media + "/new.avi"},
        {Media, U::NewFile, false, ""}, // the root is no file
        {Media + "/", U::NewFile, false, ""},
        {Media + "/out/new.avi", U::NewFile, false, ""},
        {Media + "/missing/new.avi", U::NewFile, false, ""},
        {Media + "/..", U::NewFile, false, ""},
    };
    for (const Case& c : cases) {
        // Cut to 200 characters so the long-path case does not flood the trace.
        SCOPED_TRACE(c.Path.substr(0, 200));
        const MediaRoots::Check check = Roots.Resolve(c.Path, c.Use);
        EXPECT_EQ(check.Ok, c.Ok) << check.Reason;
        if (c.Ok) {
            EXPECT_EQ(check.Resolved, c.Resolved);
        }
        // Every refusal must explain itself.
        if (!c.Ok) {
            EXPECT_FALSE(check.Reason.empty());
        }
    }
}

TEST_F(MediaRootsTest, AMissingFolderIsNotAdded) {
    // A fresh, empty set, so a failed Add is shown to leave nothing behind that could accept a
    // path.
    MediaRoots roots;
    std::string reason;
    EXPECT_FALSE(roots.Add(Temp / "nowhere", reason));
    EXPECT_NE(reason.find("nowhere"), std::string::npos);
    EXPECT_FALSE(roots.Resolve(Temp / "nowhere/x", MediaRoots::Use::Existing).Ok);
}

// --- Secrets ----------------------------------------------------------------------------------------

TEST(SecretFileTest, TokensAreReadOnlyFromPrivateFiles) {
    TestFolder temp;
    // Leading and trailing blanks and a second line, so a pass shows that only the trimmed first
    // line is taken.
    WriteFile(temp / "good", "  0123456789abcdef-token \nsecond line\n", 0600);
    WriteFile(temp / "open", "0123456789abcdef-token\n", 0644);
    WriteFile(temp / "short", "short\n", 0600);
    // A link to the valid file is still refused.
    std::filesystem::create_symlink(temp / "good", temp / "link");
    struct Case {
        std::string Name;
        bool Ok;
    };
    for (const Case& c : std::vector<Case>{
             {"good", true}, {"open", false}, {"short", false}, {"link", false}, {"missing", false}}) {
        SCOPED_TRACE(c.Name);
        std::string token, reason;
        EXPECT_EQ(ReadTokenFile(temp / c.Name, MinTokenLength, token, reason), c.Ok);
        if (c.Ok) {
            EXPECT_EQ(token, "0123456789abcdef-token");
        }
        // Checked for every case, failures included: no reason may contain the token's text.
        EXPECT_EQ(reason.find("0123456789abcdef"), std::string::npos) << "the reason shows the token";
    }
}

TEST(SecretFileTest, TokensCompareWhole) {
    struct Case {
        const char* Given;
        bool Equal;
    };
    // Only a full, exact match counts: a changed last letter, a prefix, a longer string and the
    // empty string all differ.
    for (const Case& c : std::vector<Case>{{"secret-token", true},
                                           {"secret-tokeN", false},
                                           {"secret-toke", false},
                                           {"secret-token!", false},
                                           {"", false}}) {
        SCOPED_TRACE(c.Given);
        EXPECT_EQ(TokensEqual(c.Given, "secret-token"), c.Equal);
    }
}

// --- The log ----------------------------------------------------------------------------------------

TEST(ServerLogTest, ValuesFromClientsCannotBreakOrForgeALine) {
    std::vector<std::string> lines;
    ServerLog log("chronel-test", LogLevel::Info);
    log.SetSink([&](const std::string& line) { lines.push_back(line); });
    // The newline, space and quotes in these values would split the line or fake a field if
    // written raw.
    log.Info("command", {{"op", "OpenFile"},
                         {"path", "/v/a b.avi\nfake event=ready"},
                         {"quote", "say \"hi\""},
                         {"plain", "x"},
                         {"empty", ""},
                         {"size", 1.5}});
    // Below the log's Info level, so it is dropped and exactly one line is expected.
    log.Write(LogLevel::Debug, "query", {{"op", "GetState"}});
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0];
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_NE(line.find(" chronel-test info event=command op=OpenFile "), std::string::npos) << line;
    EXPECT_NE(line.find(R"(path="/v/a b.avi\nfake event=ready")"), std::string::npos) << line;
    EXPECT_NE(line.find(R"(quote="say \"hi\"")"), std::string::npos) << line;
    // Bare values stay unquoted, an empty value becomes "" and the double is written with three
    // decimals.
    EXPECT_NE(line.find(R"(plain=x empty="" size=1.500)"), std::string::npos) << line;
}

// --- Options ----------------------------------------------------------------------------------------

TEST(ServerOptionsTest, CommandLines) {
    struct Case {
        std::vector<std::string> Args;
        bool Ok;
        std::string Error; // a part of it
    };
    // A success case's empty fragment is found at position 0 by find, so for those cases the Error
    // check always passes.
    const std::vector<Case> cases = {
        {{}, true, ""},
        {{"--listen", "127.0.0.1:0", "--listen=local", "--root", "/v", "--token-file", "/t", "--log-level",
          "debug", "--orphan-after", "0.5", "--max-file-mb", "100"},
         true,
         ""},
        {{"--listen"}, false, "--listen needs a value"},
        {{"--listen", "unix:relative"}, false, "absolute"},
        {{"--listen", "host:70000"}, false, "not a port"},
        {{"--board", "hw"}, false, "sim or gst"},
        {{"--tls-cert", "c.pem"}, false, "go together"},
        {{"--log-level", "loud"}, false, "--log-level"},
        {{"--orphan-after", "-1"}, false, "number"},
        {{"--insecure=yes"}, false, "takes no value"},
        {{"--frobnicate"}, false, "unknown option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const ParsedOptions parsed = ParseServerOptions(ServerKind::Capture, c.Args);
        EXPECT_EQ(parsed.Ok, c.Ok);
        EXPECT_NE(parsed.Error.find(c.Error), std::string::npos) << parsed.Error;
    }

    // With no arguments a playback daemon listens on exactly one Unix socket, its kind's local
    // path.
    const ParsedOptions defaults = ParseServerOptions(ServerKind::Playback, {});
    ASSERT_EQ(defaults.Options.Listen.size(), 1u);
    EXPECT_TRUE(defaults.Options.Listen[0].Unix);
    EXPECT_EQ(defaults.Options.Listen[0].Path, LocalSocketPath(ServerKind::Playback));
    EXPECT_FALSE(ParseServerOptions(ServerKind::Playback, {"--orphan-after", "5"}).Ok) << "capture only";

    // A listener without a port gets the capture default 7401, and 0.5 s of orphan time becomes
    // 500 ms.
    const ParsedOptions full = ParseServerOptions(
        ServerKind::Capture, {"--listen", "studio", "--listen", "[::1]:0", "--orphan-after", "0.5"});
    ASSERT_TRUE(full.Ok) << full.Error;
    EXPECT_EQ(full.Options.Listen[0].HostPort, "studio:7401");
    EXPECT_EQ(full.Options.Listen[1].HostPort, "[::1]:0");
    EXPECT_EQ(full.Options.OrphanAfterMs, 500);
    EXPECT_TRUE(full.Options.HasTcp());
}

// --- Where the console looks for a server -----------------------------------------------------------

TEST(ServerAddressTest, MachineNames) {
    // Zeroed, with one byte held back, so the name stays terminated even if gethostname truncates
    // it.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const std::string capSocket = "unix:" + LocalSocketPath(ServerKind::Capture);
    struct Case {
        std::string Name;
        ServerKind Kind;
        bool Valid;
        bool Local;
        std::string Target;
        std::string Host;
    };
    const ServerKind C = ServerKind::Capture;
    const std::vector<Case> cases = {
        {"", C, true, true, capSocket, ""},
        {"  ", C, true, true, capSocket, ""},
        {"localhost", C, true, true, capSocket, ""},
        {"LocalHost", C, true, true, capSocket, ""},
        {"127.0.0.1", C, true, true, capSocket, ""},
        {"::1", C, true, true, capSocket, ""},
        {"[::1]", C, true, true, capSocket, ""},
        {host, C, true, true, capSocket, ""},
        {"", ServerKind::Playback, true, true, "unix:" + LocalSocketPath(ServerKind::Playback), ""},
        {"studio", C, true, false, "dns:///studio:7401", "studio"},
        {"studio", ServerKind::Playback, true, false, "dns:///studio:7402", "studio"},
        {" studio:9000 ", C, true, false, "dns:///studio:9000", "studio"},
        {"127.0.0.1:5000", C, true, false, "dns:///127.0.0.1:5000", "127.0.0.1"},
        {"[::1]:7000", C, true, false, "dns:///[::1]:7000", "::1"},
        {"fe80::1", C, true, false, "dns:///[fe80::1]:7401", "fe80::1"},
        {"unix:/tmp/x.sock", C, true, false, "unix:/tmp/x.sock", ""},
        {"unix:relative.sock", C, false, false, "", ""},
        {"bad host", C, false, false, "", ""},
        {"a/b", C, false, false, "", ""},
        {"studio:", C, false, false, "", ""},
        {"studio:99999", C, false, false, "", ""},
        {"studio:0", C, false, false, "", ""},
        {":7401", C, false, false, "", ""},
        {"[::1", C, false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.Name + "\"");
        const ServerAddress address = ResolveServerAddress(c.Name, c.Kind);
        EXPECT_EQ(address.Valid, c.Valid);
        // An invalid name only needs to be refused; its other fields are not checked.
        if (!c.Valid) continue;
        EXPECT_EQ(address.Local, c.Local);
        EXPECT_EQ(address.Target, c.Target);
        EXPECT_EQ(address.Host, c.Host);
    }
}

} // namespace
