// balance: headless campaign battles of stages 1..N over many seeds, in
// automatic mode, printing per stage the fresh starter's win rate and the
// progressed team's. Every seed is one whole game on the built assets with
// its own temporary save directory.
//
// The fresh starter: slot 1's character (--slot picks another of the five)
// as a first start makes it (its
// starting hero alone on the formation, the starting goods unopened) fights
// each stage once, put back to that state before every battle. With cards:
// the same character after opening its starting hero cards (no gold spent,
// the strongest five placed), likewise put back before every stage.
//
// The progressed team, the scripted progression:
//   1. The same fresh character opens its hero cards (each unit gives a
//      catalog hero of the card's grade) and pays gold draws while it has
//      6000 gold (each draw one hero of grade 1-4 at 40/30/20/10 %), up to
//      20 heroes; the strongest five stand on the formation.
//   2. It fights the next stage; everything the result popup gives stays
//      (experience and levels with their growth, gold, drops). Every level
//      a hero gains, in a battle result too, adds its type's growth row, as
//      the hero screen's level-up does: --level-growth names what the game
//      itself does and is kept so that command lines naming it still run.
//      --hero-screen plays the persistent player between battles instead,
//      each step through the game's own popups: the houses' upgrade popups
//      (from level 12: a finished upgrade completes, the Main House, the
//      Training Hall and the Temple of Life start their next level), the
//      manuals popup (from level 15: leftover skill scrolls poured into the
//      pool, every manual trained while it can be), the recruit popup (the
//      free draws when due, then gold tens and singles with the gold it
//      earned, up to the game's 24 heroes, keeping 5000 gold), the hero
//      screen (the store's boxes opened, then for each placed hero its
//      potions up to the character's level, star crystals, skill books into
//      empty slots, skill scrolls, and the best free equipment of each slot
//      worn), the forge (from level 10: the best free item of each
//      equipment type upgraded with the stones it owns at a full chance)
//      and the hero screen again for what the forge raised; then the
//      strongest five are placed again.
//      --no-growth instead keeps the team as it is: after every battle its
//      heroes are put back as they were before it (no levels, stats or
//      items kept), and between battles it only opens hero cards and
//      re-picks; it shows what the stages ask of a team that does not grow.
//   3. After a win: next stage. After a loss: it replays the highest stage
//      won up to --grind times (the rewards stay), opens cards, draws with
//      the gold, re-picks the team and tries again; after --tries losses
//      on one stage the seed stops there (counted as not cleared).
//
// The arena mode (--arena) plays instead, for each character level of
// --levels, one whole arena season per seed: the fresh character is given
// that level and a team of --team catalog heroes at that level (with their
// type's growth for every level, as the hero screen's level-ups give), opens
// the arena from the city on a new season and fights its attack battle of
// every round in automatic mode while the computer entrants' fights fall
// due; it prints the player's final rank and the round scores by level.
//
// The boss mode (--boss) plays instead, for each character level of
// --levels, --attempts boss attempts (battle mode 4) per seed with a team
// made as in the arena mode, once as it is (the drain support skill taken
// out of every hero) and once with the drain in the first placed hero's
// first attack slot; it prints how often the boss fell, the damage pool an
// attempt leaves and the battle seconds, by level and team.
//
// Usage: balance [--assets DIR] [--stages N] [--seeds N] [--first-seed S]
//                [--jobs N] [--grind N] [--tries N] [--team N] [--level-growth] [--hero-screen | --no-growth]
//                [--slot 1-5] [--no-fresh] [--arena | --boss [--attempts N]] [--levels L,L,...]
// Log lines go to stderr; the table to stdout.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ArenaTable.h"
#include "BalanceGame.h"
#include "BalanceTable.h"
#include "BossTable.h"
#include "base/Log.h"
#include "shell/model/CharObject.h"
#include "shell/model/PlayerClass.h"

namespace {

struct Options {
    std::string assets = BELQ_DEFAULT_ASSETS;
    int stages = 40;
    int seeds = 50;
    int firstSeed = 1;
    int jobs = 1;
    int grind = 3;
    int tries = 6;
    int team = 5;
    int slot = 1;
    bool heroScreen = false;
    bool noGrowth = false;
    bool fresh = true;
    bool arena = false;
    bool boss = false;
    int attempts = 3;
    std::vector<int> levels = {1, 5, 10, 15, 20, 25, 30, 40};
};

constexpr int kDrawPrice = 6000;
constexpr int kMaxHeroes = 20;
// The persistent player recruits up to the game's room and keeps some gold for the next house or manual.
constexpr int kRecruitRoom = 24;
constexpr int kGoldKept = 5000;

bool number(const char* text, int low, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!text[0] || *end || v < low || v > 100000) return false;
    out = static_cast<int>(v);
    return true;
}

// A comma-separated list of levels 1..200.
bool levelList(const char* text, std::vector<int>& out) {
    std::vector<int> read;
    std::string item;
    for (const char* p = text;; ++p) {
        if (*p == ',' || *p == 0) {
            int v = 0;
            if (!number(item.c_str(), 1, v) || v > 200) return false;
            read.push_back(v);
            item.clear();
            if (*p == 0) break;
        } else {
            item += *p;
        }
    }
    out = read;
    return !out.empty();
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        auto value = [&](int low, int& out) {
            if (!hasValue || !number(argv[++i], low, out)) {
                std::fprintf(stderr, "balance: %s needs a whole number of at least %d\n", a.c_str(), low);
                return false;
            }
            return true;
        };
        if (a == "--assets" && hasValue) o.assets = argv[++i];
        else if (a == "--stages") { if (!value(1, o.stages)) return false; }
        else if (a == "--seeds") { if (!value(1, o.seeds)) return false; }
        else if (a == "--first-seed") { if (!value(0, o.firstSeed)) return false; }
        else if (a == "--jobs") { if (!value(1, o.jobs)) return false; }
        else if (a == "--grind") { if (!value(0, o.grind)) return false; }
        else if (a == "--tries") { if (!value(1, o.tries)) return false; }
        else if (a == "--team") { if (!value(1, o.team)) return false; }
        else if (a == "--slot") {
            if (!value(1, o.slot)) return false;
            if (o.slot > 5) {
                std::fprintf(stderr, "balance: --slot needs a save slot 1..5\n");
                return false;
            }
        }
        else if (a == "--level-growth") {}  // the game's own rule now
        else if (a == "--hero-screen") o.heroScreen = true;
        else if (a == "--no-growth") o.noGrowth = true;
        else if (a == "--no-fresh") o.fresh = false;
        else if (a == "--arena") o.arena = true;
        else if (a == "--boss") o.boss = true;
        else if (a == "--attempts") { if (!value(1, o.attempts)) return false; }
        else if (a == "--levels" && hasValue) {
            if (!levelList(argv[++i], o.levels)) {
                std::fprintf(stderr, "balance: --levels needs levels 1..200 separated by commas\n");
                return false;
            }
        }
        else {
            std::fprintf(stderr,
                         "usage: balance [--assets DIR] [--stages N] [--seeds N] [--first-seed S] [--jobs N]\n"
                         "               [--grind N] [--tries N] [--team N] [--level-growth] [--hero-screen | --no-growth]\n"
                         "               [--slot 1-5]\n"
                         "               [--no-fresh] [--arena | --boss [--attempts N]] [--levels L,L,...]\n");
            return false;
        }
    }
    return true;
}

// Opens cards, pays draws and re-picks the team; the draws paid. With the
// hero screen, the persistent player's whole round between battles: houses,
// manuals, the recruit popup's draws with the gold it earned, the hero
// screen, the forge with the stones it owns, the hero screen again for what
// the forge raised, and the team.
int strengthen(BalanceGame& g, const Options& o) {
    g.openHeroCards();
    if (o.noGrowth) {
        g.pickTeam(o.team);
        return 0;
    }
    if (!o.heroScreen) {
        const int draws = g.goldDraws(kDrawPrice, kMaxHeroes);
        g.pickTeam(o.team);
        return draws;
    }
    Upkeep u;
    u.houseLevels = g.upgradeHouses(0);
    u.manualLevels = g.trainManuals();
    u.recruited = g.recruit(kRecruitRoom, kGoldKept);
    g.pickTeam(o.team);
    g.growOnHeroScreen();
    u.upgrades = g.forgeUpgrades();
    if (u.upgrades > 0) g.growOnHeroScreen();
    g.pickTeam(o.team);
    ENG_LOGI("balance: upkeep: %d heroes recruited, %d upgrades, %d manual levels, %d house levels", u.recruited,
             u.upgrades, u.manualLevels, u.houseLevels);
    return u.recruited;
}

// A battle whose rewards stay (the levels it gives bring their growth in the
// game itself); without growth the heroes are put back as they were.
BattleOutcome progressedFight(BalanceGame& g, const Options& o, int stage) {
    if (!o.noGrowth) return g.fight(stage);
    const CharacterSnapshot before = g.snapshot();
    BattleOutcome r = g.fight(stage);
    g.restoreHeroes(before);
    return r;
}

// One seed: the fresh starter's battles, then the progression. False when the game could not run.
bool runSeed(const Options& o, uint32_t seed, BalanceTable& table) {
    BalanceGame g(o.assets, seed);
    if (!g.start(o.slot)) return false;

    if (o.fresh) {
        const CharacterSnapshot fresh = g.snapshot();
        for (int stage = 1; stage <= o.stages; ++stage) {
            g.restore(fresh);
            const BattleOutcome r = g.fight(stage);
            if (!r.ran) return false;
            StageFigures& f = table.at(stage);
            ++f.freshBattles;
            f.freshWins += r.win;
            f.freshEnemies += r.enemies;
            f.freshSeconds += r.seconds;
        }
        g.restore(fresh);
        g.openHeroCards();
        g.pickTeam(o.team);
        const CharacterSnapshot withCards = g.snapshot();
        for (int stage = 1; stage <= o.stages; ++stage) {
            g.restore(withCards);
            const BattleOutcome r = g.fight(stage);
            if (!r.ran) return false;
            StageFigures& f = table.at(stage);
            ++f.cardBattles;
            f.cardWins += r.win;
            f.cardSeconds += r.seconds;
        }
        g.restore(fresh);
    }

    int draws = strengthen(g, o);
    int highestWon = 0;
    for (int stage = 1; stage <= o.stages; ++stage) {
        StageFigures& f = table.at(stage);
        ++f.reached;
        f.arrivalLevel += g.character().lv;
        f.arrivalGold += g.character().gold;
        f.arrivalHeroes += static_cast<long>(g.model().heroes.size());
        bool cleared = false;
        for (int attempt = 1; attempt <= o.tries && !cleared; ++attempt) {
            const BattleOutcome r = progressedFight(g, o, stage);
            if (!r.ran) return false;
            ++f.attempts;
            f.wins += r.win;
            f.progEnemies += r.enemies;
            f.progSeconds += r.seconds;
            f.progGold += r.gold;
            if (r.win) {
                cleared = true;
                f.firstWins += attempt == 1;
                break;
            }
            for (int k = 0; k < o.grind && highestWon > 0; ++k)
                if (!progressedFight(g, o, highestWon).ran) return false;
            draws += strengthen(g, o);
        }
        if (!cleared) break;
        ++f.cleared;
        highestWon = stage;
        draws += strengthen(g, o);
    }
    table.addSeed(draws);
    return true;
}

// One seed of the arena mode: a season at each level. False when the game could not run.
bool runArenaSeed(const Options& o, uint32_t seed, ArenaTable& table) {
    BalanceGame g(o.assets, seed);
    if (!g.start(o.slot)) return false;
    const CharacterSnapshot fresh = g.snapshot();
    for (int level : o.levels) {
        g.restore(fresh);
        g.makeTeam(level, o.team);
        const ArenaSeason s = g.playArenaSeason();
        if (!s.ran) return false;
        table.addSeason(level, s.rank, s.playerScore, s.computerScore, s.computerEntrants, s.wins);
    }
    return true;
}

// The support skill that drains half an enemy's hit points, and how long one boss attempt may last.
constexpr int kDrainSkill = 46;
constexpr int kBossLimitSeconds = 1800;

// One seed of the boss mode: the attempts at each level, without the drain and with it.
bool runBossSeed(const Options& o, uint32_t seed, BossTable& table) {
    BalanceGame g(o.assets, seed);
    if (!g.start(o.slot)) return false;
    const CharacterSnapshot fresh = g.snapshot();
    for (int level : o.levels) {
        g.restore(fresh);
        g.makeTeam(level, o.team);
        const CharacterSnapshot team = g.snapshot();
        for (bool drain : {false, true}) {
            for (int k = 0; k < o.attempts; ++k) {
                g.restore(team);
                g.setSkill(kDrainSkill, drain);
                const BattleOutcome r = g.fightBoss(kBossLimitSeconds);
                if (!r.ran) return false;
                table.addAttempt(level, drain, r.win, r.bossDamage, r.seconds);
            }
        }
    }
    return true;
}

bool runSeedOf(const Options& o, uint32_t seed, BalanceTable& table) { return runSeed(o, seed, table); }
bool runSeedOf(const Options& o, uint32_t seed, BossTable& table) { return runBossSeed(o, seed, table); }
bool runSeedOf(const Options& o, uint32_t seed, ArenaTable& table) { return runArenaSeed(o, seed, table); }

// Runs the seeds with index ≡ job (mod jobs).
template <class Table>
bool runShare(const Options& o, int job, Table& table) {
    bool ok = true;
    for (int i = job; i < o.seeds; i += o.jobs) {
        const uint32_t seed = static_cast<uint32_t>(o.firstSeed + i);
        if (!runSeedOf(o, seed, table)) {
            std::fprintf(stderr, "balance: seed %u could not be played; it is left out\n", seed);
            ok = false;
        }
    }
    return ok;
}

// Plays every seed, in --jobs processes when asked, into the table; false when a seed or job failed.
template <class Table>
bool runAll(const Options& o, Table& table, const Table& empty) {
    if (o.jobs == 1) return runShare(o, 0, table);
    bool ok = true;
    // Each job plays its share of the seeds in its own process and sends its sums back on a pipe.
    std::vector<std::pair<pid_t, int>> children;
    for (int job = 0; job < o.jobs; ++job) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("balance: pipe");
            return false;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("balance: fork");
            return false;
        }
        if (pid == 0) {
            close(fds[0]);
            Table mine = empty;
            const bool childOk = runShare(o, job, mine);
            const std::string line = mine.serialize() + "\n";
            size_t sent = 0;
            while (sent < line.size()) {
                const ssize_t n = write(fds[1], line.data() + sent, line.size() - sent);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            close(fds[1]);
            _exit(childOk ? 0 : 3);
        }
        close(fds[1]);
        children.emplace_back(pid, fds[0]);
    }
    for (auto [pid, fd] : children) {
        std::string line;
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) line.append(buf, static_cast<size_t>(n));
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
        if (!table.add(line)) {
            std::fprintf(stderr, "balance: a job's figures were unreadable; its seeds are left out\n");
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    if (o.heroScreen && o.noGrowth) {
        std::fprintf(stderr, "balance: --hero-screen and --no-growth exclude each other\n");
        return 2;
    }
    if (o.jobs > o.seeds) o.jobs = o.seeds;
    if (!std::filesystem::exists(std::filesystem::path(o.assets) / "belqorin5hero.xml")) {
        std::fprintf(stderr, "balance: %s holds no built game assets (build the project first or pass --assets)\n",
                     o.assets.c_str());
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    if (o.arena) {
        ArenaTable table(o.levels);
        const bool ok = runAll(o, table, ArenaTable(o.levels));
        std::printf("balance: arena seasons, seeds %d..%d, team %d\n", o.firstSeed, o.firstSeed + o.seeds - 1, o.team);
        table.print(stdout);
        return ok ? 0 : 1;
    }
    if (o.boss) {
        BossTable table(o.levels);
        const bool ok = runAll(o, table, BossTable(o.levels));
        std::printf("balance: boss attempts, seeds %d..%d, team %d, %d attempts per team and level\n", o.firstSeed,
                    o.firstSeed + o.seeds - 1, o.team, o.attempts);
        table.print(stdout);
        return ok ? 0 : 1;
    }
    BalanceTable table(o.stages);
    const bool ok = runAll(o, table, BalanceTable(o.stages));
    std::printf("balance: stages 1..%d, seeds %d..%d, slot %d, team %d, grind %d, tries %d, %s\n", o.stages,
                o.firstSeed, o.firstSeed + o.seeds - 1, o.slot, o.team, o.grind, o.tries,
                o.noGrowth ? "no growth" : o.heroScreen ? "persistent player" : "cards and draws");
    table.print(stdout);
    return ok ? 0 : 1;
}
