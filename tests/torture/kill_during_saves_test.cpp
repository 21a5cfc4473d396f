// The real game killed at random moments while it buys and saves: the store always opens as it
// was last committed (never damaged, never moved aside), every value the game confirmed as saved
// is there, and coins and portions always come from one and the same save. The number of kills
// is MEADOWBY_TORTURE_KILLS (200 unless set; ./dev torture runs more).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/settings_store.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

constexpr int START_COINS = 1000000;
constexpr int WATER_PRICE = 10;
constexpr int PURCHASES = 400;

fs::path GameBinary() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "meadowby";
}

// Buys a portion of water, saves at a focus loss and prints the stored count: a printed count
// is one the game has confirmed as saved.
std::string TortureScript() {
    std::ostringstream s;
    s << "frames 1\nset Pref_Rating int 2\nset Coins int " << START_COINS
      << "\nkill\nframes 2\npress Button_Shop\nwait 0.5\n";
    for (int i = 0; i < PURCHASES; ++i)
        s << "press Button_Buy_Water\nfocus lost\npref Pref_Water_Count\nfocus gained\n";
    return s.str();
}

struct Round {
    fs::path dir;
    int killAfterMs;
    int confirmed = -1;  // the last count the game printed
    std::string outcome = {};
};

// Runs the game on the round's data folder and kills it after the round's delay.
void Play(const fs::path& script, Round& round) {
    int out[2];
    if (pipe(out) != 0) {
        round.outcome = "no pipe";
        return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string game = GameBinary().string(), file = script.string(),
                          data = round.dir.string();
        setenv("MEADOWBY_QUIET_LOG", "1", 1);
        execl(game.c_str(), game.c_str(), "--headless", "--script", file.c_str(), "--data-dir",
              data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(round.killAfterMs));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(out[0]);
    std::istringstream lines(text);
    const std::string prefix = "pref Pref_Water_Count = ";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) round.confirmed = std::stoi(line.substr(prefix.size()));
    round.outcome = WIFSIGNALED(status) ? "killed" : "ended by itself";
}

TEST(Torture, KillsDuringSavesLoseNothingConfirmedAndCorruptNothing) {
    ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary() << " is not built";
    const char* wanted = std::getenv("MEADOWBY_TORTURE_KILLS");
    const int kills = wanted ? std::max(1, std::atoi(wanted)) : 200;
    const fs::path root =
        fs::temp_directory_path() / ("meadowby-torture-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path script = root / "buy_and_save.play";
    std::ofstream(script) << TortureScript();

    std::mt19937 rng(20261224);
    std::vector<Round> rounds;
    for (int i = 0; i < kills; ++i)
        rounds.push_back({.dir = root / ("run" + std::to_string(i)),
                          .killAfterMs = 20 + static_cast<int>(rng() % 400),
                          .confirmed = -1,
                          .outcome = {}});
    // A few at a time, as many as the machine has cores for.
    const unsigned workers = std::max(2u, std::thread::hardware_concurrency() / 2);
    for (size_t start = 0; start < rounds.size(); start += workers) {
        std::vector<std::thread> running;
        for (size_t i = start; i < std::min(rounds.size(), start + workers); ++i)
            running.emplace_back([&script, &round = rounds[i]] { Play(script, round); });
        for (std::thread& t : running) t.join();
    }

    int killed = 0, confirmedSaves = 0;
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.dir.string() + " killed after " + std::to_string(round.killAfterMs) +
                     " ms");
        killed += round.outcome == "killed";
        auto store = SettingsStore::Open(round.dir / "settings.db");
        ASSERT_FALSE(store->MovedAsidePath().has_value()) << "the store was damaged";
        ASSERT_FALSE(store->Problem().has_value()) << *store->Problem();
        const int count = store->GetInt("Pref_Water_Count", 1);
        const int coins = store->GetInt("Coins", START_COINS);
        if (round.confirmed >= 0) {
            ++confirmedSaves;
            EXPECT_GE(count, round.confirmed) << "a confirmed purchase was lost";
        }
        EXPECT_EQ(coins + WATER_PRICE * count, START_COINS + WATER_PRICE)
            << "coins and portions of different saves";
    }
    std::cout << "torture: " << kills << " runs, " << killed << " killed mid-run, "
              << confirmedSaves << " with confirmed saves\n";
    EXPECT_GT(killed, kills / 2) << "most runs should be cut off mid-play";
    fs::remove_all(root);
}

}  // namespace
}  // namespace mb
