/*
 * Feeds short play scripts to a PlayDriver on the test yard scene and checks the exit code, the
 * printed answers and the error text. A script that passes gives 0, a failed expectation 1, and a
 * command or file that cannot be used 2. The fixture gives each test a data folder of its own, and
 * its helper builds a new driver per call, so runs within a test share nothing but that folder.
 * The later tests call the command line parser, the value comparison and the script parser
 * directly, without a driver.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/runner/command_line.h"
#include "platform/runner/driver.h"
#include "platform/runner/game_main.h"
#include "test_yard_scene.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// Answers and errors are kept apart, so a test can compare the whole of out and merely search err
// for a phrase.
struct RunResult {
    int code;
    std::string out, err;
};

class DriverTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time in separate
        // processes out of each other's folders.
        dir = fs::temp_directory_path() /
              ("meadowby-driver-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an aborted run can carry the same name, and its stored values would
        // leak into this test.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs one script from a fresh scene. The folder is not emptied here, so a second call in the
    // same test starts from whatever the first one left on disk.
    RunResult Play(const std::string& script) {
        SessionOptions options;
        options.dataDir = dir;
        // A fixed date keeps the starting time the same on each run. The result is dereferenced
        // unchecked, which holds because these parts form a real date.
        options.wallClock = *DateTime::FromParts(2026, 5, 4, 10, 0, 0);
        std::ostringstream out, err;
        PlayDriver driver(options, RegisterTestYardScene, out, err);
        int code = driver.Run(ParsePlayScript(script));
        return {code, out.str(), err.str()};
    }
};

TEST_F(DriverTest, ScenariosInTheEngineFolderPass) {
    fs::path folder = fs::path(MEADOWBY_SOURCE_DIR) / "tests" / "scenarios" / "engine";
    // Guards against a folder without scripts, where the loop would check nothing and the test
    // would still pass.
    int count = 0;
    for (auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".play") continue;
        ++count;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        // Each scenario must start from an empty store, or values saved by the one before would
        // change its outcome.
        fs::remove_all(dir);
        fs::create_directories(dir);
        RunResult r = Play(text.str());
        EXPECT_EQ(r.code, 0) << entry.path().filename() << ": " << r.err;
    }
    EXPECT_GT(count, 0);
}

TEST_F(DriverTest, QueriesPrintNameAndValue) {
    // The whole output is compared, so an extra line would fail too. The set command prints
    // nothing, and Off is the state the lamp's controller begins in.
    RunResult r = Play("set Coins int 7\npref Coins\nscene\nstate Lamp\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "pref Coins = 7\nscene = TestYard\nstate Lamp = Off\n");
}

// Objects of a name, active or not, in the loaded scenes and the one that survives loads.
TEST_F(DriverTest, CountQueryCountsObjectsOfTheName) {
    // A name that no object bears is an answer of 0, not an error. Leaving the name out altogether
    // is an error and exits with 2.
    RunResult r = Play("count Lamp\ncount Button_Save\ncount Nowhere\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "count Lamp = 1\ncount Button_Save = 1\ncount Nowhere = 0\n");
    EXPECT_EQ(Play("count\n").code, 2);
}

TEST_F(DriverTest, FailedExpectExitsOneNamingTheLineAndBothValues) {
    // The comment line counts towards the line number: frames is 1, the comment 2, set 3, and the
    // failing expect 4.
    RunResult r =
        Play("frames 1\n# a comment\nset Coins int 3\nexpect pref Coins == 4\nframes 1\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("line 4"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("4"), std::string::npos);
    EXPECT_NE(r.err.find("got 3"), std::string::npos) << r.err;
}

TEST_F(DriverTest, CommandsThatCannotRunExitTwo) {
    // Each row pairs a command with a phrase its error must contain. Both scripts that cannot be
    // parsed, such as the unclosed quote, and commands that fail while running end in the same
    // code 2.
    struct Case {
        const char* script;
        const char* says;
    } cases[] = {
        {"press Button_Nowhere\n", "no active object Button_Nowhere"},
        {"press Banner\n", "no active object Banner"},  // exists but inactive
        {"tap Button_Over\n", "no active collider"},
        {"dance\n", "unknown command dance"},
        {"frames many\n", "bad frame count"},
        {"set Coins int lots\n", "bad int"},
        {"expect pref Coins ~ 3\n", "cannot compare"},
        {"expect scene < 3\n", "cannot compare"},
        {"text \"unclosed\n", "unterminated quote"},
        {"screenshot /tmp/x.png\n", "no renderer"},
        // Spans that are not finite, negative or longer than thirty days run nothing.
        {"wait 1e9\n", "bad seconds"},
        {"wait 1e30\n", "bad seconds"},
        {"wait inf\n", "bad seconds"},
        {"wait nan\n", "bad seconds"},
        {"wait -1\n", "bad seconds"},
        {"frames 999999999\n", "bad frame count"},
        {"hold Button_Over inf\n", "bad number in hold"},
        {"hold Button_Over 1e9\n", "bad number in hold"},
        {"drag Button_Over 10 nan 1\n", "bad number in drag"},
        {"drop Button_Nowhere Button_Over 1\n", "no active object Button_Nowhere"},
        {"drop Button_Over Button_Over -1\n", "bad seconds in drop"},
        {"drop Button_Over Button_Over 1 kept\n", "drop NAME TARGET S [held]"},
        {"release\n", "no finger is down"},
        {"pointer down inf 3\n", "bad pointer position"},
        {"clock +inf\n", "bad seconds"},
        {"away 1e300\n", "bad seconds"},
        {"key jump\n", "key back|escape|tab"},
        {"key enter nan\n", "bad seconds"},
        {"key tab 1 2\n", "key back|escape|tab"},
        {"frame_ms soon\n", "frame_ms last|worst"},
        {"frame_ms\n", "frame_ms needs a name"},
    };
    for (const Case& c : cases) {
        // The frame in front gives the scene a chance to run, so a missing object is reported
        // because of its name and not because nothing has been loaded yet.
        RunResult r = Play(std::string("frames 1\n") + c.script);
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.script << " -> " << r.err;
    }
}

// A slow frame (its picture noted by the hook, as a window's is) shows in the worst time until a
// reset, and every frame gets its CSV line.
TEST_F(DriverTest, FrameTimesKeepTheWorstUntilResetAndGoToTheCsvFile) {
    SessionOptions options;
    options.dataDir = dir;
    options.wallClock = *DateTime::FromParts(2026, 5, 4, 10, 0, 0);
    options.stats.csvFile = dir / "frames.csv";
    std::ostringstream out, err;
    // Held by pointer so that the driver can be destroyed before the CSV file is read back.
    auto driver = std::make_unique<PlayDriver>(options, RegisterTestYardScene, out, err);
    int frame = 0;
    // Only the third frame is made slow. It really sleeps for 25 ms, and sleep_for does not return
    // early, so the measured time can be held against the same figure that is noted as drawing
    // time.
    driver->SetFrameHook([&](Engine&) -> std::optional<std::string> {
        if (++frame == 3) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            driver->Stats().NoteDraw(25, 120, 7);
        }
        return std::nullopt;
    });
    // After four frames the worst is the slow third one while the last is the quick fourth. The
    // reset brings the worst to 0, and the fifth frame then sets it anew, below 25.
    const int code = driver->Run(ParsePlayScript(
        "frames 4\nexpect frame_ms worst >= 25\nexpect frame_ms last < 25\nframe_ms reset\n"
        "expect frame_ms worst == 0\nframes 1\nexpect frame_ms worst < 25\n"));
    EXPECT_EQ(code, 0) << err.str();
    driver.reset();  // the file is complete once the run is over

    std::ifstream csv(options.stats.csvFile);
    std::vector<std::string> lines;
    for (std::string l; std::getline(csv, l);) lines.push_back(l);
    // One header and five frames, four before the reset and one after it. The header takes index
    // 0, so frame 3 is found at lines[3].
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], FrameStats::CSV_HEADER);
    EXPECT_EQ(lines[3].substr(0, 2), "3,");
    EXPECT_NE(lines[3].find(",25.000,120,7"), std::string::npos) << lines[3];
    // A drawing note belongs to its own frame: the fourth shows zeros instead of repeating the
    // third's 25, 120 and 7.
    EXPECT_NE(lines[4].find(",0.000,0,0"), std::string::npos) << lines[4];  // nothing noted
    EXPECT_EQ(lines[5].substr(0, 2), "5,");
}

TEST_F(DriverTest, AFrameFileThatCannotBeWrittenStopsTheRunAtOnce) {
    SessionOptions options;
    options.dataDir = dir;
    // The parent folder is never created, so the file cannot be opened. The script itself is
    // valid, which leaves the file as the reason for the 2.
    options.stats.csvFile = dir / "no-such-folder" / "frames.csv";
    std::ostringstream out, err;
    PlayDriver driver(options, RegisterTestYardScene, out, err);
    EXPECT_EQ(driver.Run(ParsePlayScript("frames 1\n")), 2);
    EXPECT_NE(err.str().find("cannot write"), std::string::npos) << err.str();
}

TEST_F(DriverTest, ErrorsCutTheWordsTheyQuote) {
    // The unknown word is over 100,000 letters long, yet the message must keep its beginning and
    // stay below 200 characters in total.
    RunResult r = Play("frames 1\ndance" + std::string(100000, 'x') + "\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("unknown command dance"), std::string::npos) << r.err.substr(0, 200);
    EXPECT_LT(r.err.size(), 200u);
}

TEST_F(DriverTest, AScriptThatCannotBeReadExitsTwo) {
    // Two ways to be unreadable: a path that exists but is a folder, and one where nothing lies.
    for (const fs::path& script : {dir, dir / "missing.play"}) {
        CommandLine line;
        line.headless = true;
        line.script = script;
        line.dataDir = dir;
        EXPECT_EQ(RunGame(line, RegisterTestYardScene, {}), 2) << script;
    }
}

TEST(CommandLine, HelpAndVersionNeedNothingElse) {
    // A failed parse can still leave fields set: with --help followed by --bogus the result is
    // false while help is already true. Callers must therefore look at the result first. The
    // --headless row shows that a known option can be refused when it stands alone.
    struct Case {
        std::vector<std::string> args;
        bool ok, help, version;
    } cases[] = {
        {{"--help"}, true, true, false},
        {{"-h"}, true, true, false},
        {{"--version"}, true, false, true},
        {{"--headless"}, false, false, false},
        {{"--help", "--bogus"}, false, true, false},
    };
    for (const Case& c : cases) {
        // The parser takes an argv of char pointers, hence the casts. The strings belong to the
        // case table, which outlives the call.
        std::vector<char*> argv{const_cast<char*>("meadowby")};
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        CommandLine line;
        std::string error;
        EXPECT_EQ(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), line, error), c.ok)
            << c.args[0] << ": " << error;
        EXPECT_EQ(line.help, c.help) << c.args[0];
        EXPECT_EQ(line.version, c.version) << c.args[0];
    }
    EXPECT_STRNE(Version(), "");
    EXPECT_NE(std::string(HELP).find("--stats"), std::string::npos);
    EXPECT_NE(std::string(HELP).find("--data-dir"), std::string::npos);
}

// The statistics file is optional: a word after --stats names it unless it is the next option.
TEST(CommandLine, StatsTakeAnOptionalFile) {
    // An empty file stands for none given. In the fourth row --size follows --stats directly, so
    // it is read as an option and not as a file name.
    struct Case {
        std::vector<std::string> args;
        bool overlay;
        const char* file;
    } cases[] = {
        {{}, false, ""},
        {{"--stats"}, true, ""},
        {{"--stats", "out.csv"}, true, "out.csv"},
        {{"--stats", "--size", "300x600"}, true, ""},
        {{"--size", "300x600", "--stats", "f.csv", "--scene", "Showcase"}, true, "f.csv"},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("meadowby")};
        for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        CommandLine line;
        std::string error;
        ASSERT_TRUE(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), line, error))
            << error;
        // The number of arguments tells the rows apart in a failure, being 0, 1, 2, 3 and 6.
        EXPECT_EQ(line.stats.overlay, c.overlay) << c.args.size();
        EXPECT_EQ(line.stats.csvFile, fs::path(c.file)) << c.args.size();
    }
}

TEST_F(DriverTest, ComparisonsAreNumericWhenBothSidesAreNumbers) {
    EXPECT_EQ(CompareValues("10", ">", "9"), true);  // as text "10" < "9"
    EXPECT_EQ(CompareValues("1.50", "==", "1.5"), true);
    EXPECT_EQ(CompareValues("abc", "==", "abc"), true);
    EXPECT_EQ(CompareValues("abc", "contains", "b"), true);
    EXPECT_EQ(CompareValues("abc", "!=", "abd"), true);
    // Text has no order here, so the answer is neither true nor false but empty.
    EXPECT_EQ(CompareValues("abc", "<", "abd"), std::nullopt);
}

TEST(PlayScript, QuotedWordsHoldSpacesAndEscapes) {
    // With the C++ escapes undone, the script has three lines: the set command with a trailing
    // comment, an empty one, and an indented frames command without a final newline.
    ParsedScript s =
        ParsePlayScript("set Name string \"Daisy \\\"Moo\\\"\\nMay\"  # note\n\n  frames 2");
    ASSERT_FALSE(s.error);
    ASSERT_EQ(s.lines.size(), 2u);
    // The last word being the quoted text also proves that the comment after it was dropped.
    EXPECT_EQ(s.lines[0].words.back(), "Daisy \"Moo\"\nMay");
    // The empty line yields no entry but is still counted, so the second entry carries number 3.
    EXPECT_EQ(s.lines[1].number, 3);
    EXPECT_EQ(s.lines[1].words, (std::vector<std::string>{"frames", "2"}));
}

}  // namespace
}  // namespace mb
