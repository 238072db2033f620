/*
 * Plays the whole game without a window and reports how many runs each section took. Play loops
 * over garage and run: Spend buys upgrades for the car by the chosen policy, PlaySection drives
 * the section on autopilot, and one Run record keeps the result. Coins, upgrade levels and the
 * current section live in the class-wide state of CoinManager and GameData, so the HeadlessGame
 * has to exist before any of them is read. The finished Campaign holds plain copies, from which
 * ToJson, PrintReport and Chart each derive their output without touching the game again.
 */
#include "app/CampaignCommand.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/SectionRun.h"
#include "platform/util/NumberFormat.h"
#include "state/CarUpgrades.h"
#include "state/CoinManager.h"
#include "state/GameData.h"

namespace {

const char* kUsage =
    "usage: hillwreck campaign [--policy cheapest|engine-first|fuel-first] [--max-runs N] [--seed N]\n"
    "                          [--json] [--plot FILE.svg]\n";

enum class Policy { Cheapest, EngineFirst, FuelFirst };

struct Named {
    const char* name;
    Policy policy;
};
// Both the parser of --policy and NameOf read this table, so a report names a policy by the very
// word the command line takes. A new policy needs a row here, or NameOf gives an empty name for
// it.
constexpr Named kPolicies[] = {
    {"cheapest", Policy::Cheapest}, {"engine-first", Policy::EngineFirst}, {"fuel-first", Policy::FuelFirst}};

const char* NameOf(Policy p) {
    for (const Named& n : kPolicies)
        if (n.policy == p) return n.name;
    return "";
}

// One attempt at a section. Everything is copied at the time of the run, because the game's own
// state moves on with the next purchase or section.
struct Run {
    int index = 0;
    int stage = 0, section = 0, car = 0;
    std::array<int, GameData::kUpgradeKinds> levels{};  // the car's levels as it drove
    // Sections and Chart compare this with the word "finished"; any other text counts as a run
    // that was lost.
    std::string outcome;
    float distance = 0;
    int coinsEarned = 0;
    int spentBefore = 0;  // in the garage just before the run
    int coinsHeld = 0;    // after the run was paid
};

struct Campaign {
    Policy policy = Policy::Cheapest;
    std::uint64_t seed = 1;
    // Taken before the tutorial's purchase, which is booked as spending of the first run instead.
    int startCoins = 0;
    std::vector<Run> runs;
    bool finished = false;
};

std::string Grouped(long long n) { return hw::NumberFormat{}.Format(n); }

std::string SectionName(int stage, int section) { return std::to_string(stage) + "-" + std::to_string(section); }

// The upgrade the policy buys next for the car, or -1 once it waits for more coins or everything
// is bought. A policy with a favourite buys it whenever it can and saves for it while it cannot;
// once the favourite is full it buys as the cheapest policy does. Ties go to the lower kind.
int NextPurchase(Policy policy, int car) {
    if (policy != Policy::Cheapest) {
        // The favourite is returned whatever its price is, even with a cheaper kind on offer.
        // Spend then stops at it if the coins do not reach, and that stop is how a policy saves
        // up.
        const int first = int(policy == Policy::EngineFirst ? CarUpgrades::Engine : CarUpgrades::Fuel);
        if (GameData::CanUpgradeCar(car, first)) return first;
    }
    int best = -1;
    // The strict comparison keeps the earlier kind on a tie: with prices 300, 200 and 200 for
    // kinds 0, 1 and 2, kind 1 is chosen.
    for (int kind = 0; kind < int(GameData::kUpgradeKinds); ++kind)
        if (GameData::CanUpgradeCar(car, kind) &&
            (best < 0 || GameData::GetUpgradePrice(car, kind) < GameData::GetUpgradePrice(car, best)))
            best = kind;
    return best;
}

// What the player does in the garage: buys, by the garage's prices and rules, while the coins
// last. Returns the coins spent.
int Spend(Policy policy, int car) {
    int spent = 0;
    // The policy is asked again after every purchase, since a raised level can change the next
    // price or fill the kind up. With 500 coins and successive choices at 200, 250 and 300, the
    // first two are bought, the third ends the loop with 50 coins left, and 450 is returned.
    for (int kind = NextPurchase(policy, car); kind >= 0; kind = NextPurchase(policy, car)) {
        // Read once, before the level goes up, so that the amount checked, paid and added to the
        // total is the same.
        const int price = GameData::GetUpgradePrice(car, kind);
        // Stops altogether rather than looking for something cheaper, which would eat up the
        // savings for a favourite.
        if (!CoinManager::IsEnoughtCoinsToBuy(price)) break;
        CoinManager::Buy(price);
        GameData::IncreaseCarUpdateLevel(car, kind);
        spent += price;
    }
    return spent;
}

std::array<int, GameData::kUpgradeKinds> LevelsOf(int car) {
    std::array<int, GameData::kUpgradeKinds> levels{};
    for (int k = 0; k < int(GameData::kUpgradeKinds); ++k) levels[size_t(k)] = GameData::GetCarUpgradeLevel(car, k);
    return levels;
}

// Plays from a fresh install until the game is finished or `maxRuns` runs are played.
std::optional<Campaign> Play(Policy policy, std::uint64_t seed, int maxRuns, std::string& error) {
    // Owned by this call and gone when it returns, so the Campaign must not refer to anything
    // inside it.
    HeadlessGame game({}, seed);
    Campaign c;
    c.policy = policy;
    c.seed = seed;
    c.startCoins = CoinManager::coins;
    // The first visit's tutorial: only the fuel card works, and Play waits for its first level.
    int tutorialSpent = 0;
    if (GameData::showTutorial) {
        const int fuel = int(CarUpgrades::Fuel), car = GameData::actualCarIndex;
        const int price = GameData::GetUpgradePrice(car, fuel);
        if (GameData::CanUpgradeCar(car, fuel) && CoinManager::IsEnoughtCoinsToBuy(price)) {
            CoinManager::Buy(price);
            GameData::IncreaseCarUpdateLevel(car, fuel);
            tutorialSpent = price;
        }
        // Cleared whether or not the fuel upgrade could be bought, so the first run starts with
        // the tutorial over in either case.
        GameData::SetShowTutorial(false);
    }
    // Nothing in this loop moves the game to another section: stage, section and car are read
    // afresh on each pass, and playing the section is what changes them. A section that is lost is
    // therefore simply met again, with more upgrades if the coins allow, and the run limit ends a
    // campaign that gets stuck.
    while (int(c.runs.size()) < maxRuns && !GameData::IsGameFinished()) {
        Run r;
        r.index = int(c.runs.size()) + 1;
        r.stage = GameData::actualLevelId;
        r.section = GameData::actualSectionId;
        r.car = GameData::actualCarIndex;
        // The tutorial's price is added to the first run only, so the sum of spentBefore over all
        // runs covers every coin spent here.
        r.spentBefore = Spend(policy, r.car) + (r.index == 1 ? tutorialSpent : 0);
        // Must follow Spend, so that the record shows the levels the car really drives with.
        r.levels = LevelsOf(r.car);
        SectionRunSetup setup;
        setup.scene = "lvl_" + std::to_string(r.stage) + "_" + std::to_string(r.section);
        setup.autopilot = true;
        std::optional<nlohmann::ordered_json> played = PlaySection(game.engine(), setup, error);
        // A section that cannot be played gives up the whole campaign, with the runs so far; the
        // reason is already in error.
        if (!played) return std::nullopt;
        r.outcome = (*played)["outcome"].get<std::string>();
        r.distance = (*played)["distance"].get<float>();
        r.coinsEarned = (*played)["coinsEarned"].get<int>();
        // Read after PlaySection, so it includes what the run paid.
        r.coinsHeld = CoinManager::coins;
        c.runs.push_back(std::move(r));
    }
    // Asked again because the loop may also end at the run limit; a game finished in the very last
    // allowed run still counts as finished.
    c.finished = GameData::IsGameFinished();
    return c;
}

struct SectionSummary {
    std::string name;
    int car = 0, runs = 0, coinsEarned = 0, coinsSpent = 0;
    float bestDistance = 0;
    bool finished = false;
};

// Folds the run log into one row per stretch of consecutive runs in the same section. Two runs of
// 1-1, lost at 120 m and finished at 300 m, become one row with 2 runs, a best distance of 300 and
// finished set. A section returned to after another one would get a second row.
std::vector<SectionSummary> Sections(const Campaign& c) {
    std::vector<SectionSummary> out;
    for (const Run& r : c.runs) {
        const std::string name = SectionName(r.stage, r.section);
        // The row's car is that of its first run; the remaining fields start at zero and are
        // filled below.
        if (out.empty() || out.back().name != name) out.push_back({name, r.car});
        SectionSummary& s = out.back();
        ++s.runs;
        s.coinsEarned += r.coinsEarned;
        s.coinsSpent += r.spentBefore;
        s.bestDistance = std::max(s.bestDistance, r.distance);
        s.finished = s.finished || r.outcome == "finished";
    }
    return out;
}

// The field is passed as a pointer to member, so one loop totals either the coins earned or the
// coins spent.
int Sum(const Campaign& c, int Run::*field) {
    int total = 0;
    for (const Run& r : c.runs) total += r.*field;
    return total;
}

// The ordered JSON type keeps the keys in the order written here, so equal campaigns give equal
// text.
nlohmann::ordered_json ToJson(const Campaign& c) {
    nlohmann::ordered_json sections = nlohmann::ordered_json::array(), runs = nlohmann::ordered_json::array();
    for (const SectionSummary& s : Sections(c))
        sections.push_back({{"section", s.name},
                            {"car", s.car},
                            {"runs", s.runs},
                            {"finished", s.finished},
                            {"bestDistance", s.bestDistance},
                            {"coinsEarned", s.coinsEarned},
                            {"coinsSpent", s.coinsSpent}});
    for (const Run& r : c.runs)
        runs.push_back({{"run", r.index},
                        {"section", SectionName(r.stage, r.section)},
                        {"car", r.car},
                        {"levels", r.levels},
                        {"outcome", r.outcome},
                        {"distance", r.distance},
                        {"coinsEarned", r.coinsEarned},
                        {"coinsSpent", r.spentBefore},
                        {"coinsHeld", r.coinsHeld}});
    return {{"policy", NameOf(c.policy)},
            {"seed", c.seed},
            {"finished", c.finished},
            {"runs", c.runs.size()},
            {"startCoins", c.startCoins},
            {"coinsEarned", Sum(c, &Run::coinsEarned)},
            {"coinsSpent", Sum(c, &Run::spentBefore)},
            {"coinsHeld", c.runs.empty() ? c.startCoins : c.runs.back().coinsHeld},
            {"sections", sections},
            {"runLog", runs}};
}

void PrintReport(const Campaign& c, std::ostream& out) {
    out << "hillwreck campaign: policy " << NameOf(c.policy) << ", seed " << c.seed << "\n\n";
    out << "section  car  runs  best m  coins earned  coins spent\n";
    for (const SectionSummary& s : Sections(c)) {
        char line[128];
        // The column widths match the heading above: 7, 3, 4, 6, 12 and 11 characters, two spaces
        // apart. snprintf cuts a line that would not fit the buffer instead of writing past it.
        std::snprintf(line, sizeof line, "%-7s  %3d  %4d  %6.0f  %12s  %11s%s\n", s.name.c_str(), s.car, s.runs,
                      s.bestDistance, Grouped(s.coinsEarned).c_str(), Grouped(s.coinsSpent).c_str(),
                      s.finished ? "" : "  (not finished)");
        out << line;
    }
    out << "\n";
    const int earned = Sum(c, &Run::coinsEarned), spent = Sum(c, &Run::spentBefore);
    if (c.finished)
        out << "The game was finished in " << c.runs.size() << " runs.";
    else
        out << "The game was not finished in " << c.runs.size() << " runs.";
    out << " Coins: " << Grouped(c.startCoins) << " at the start, " << Grouped(earned)
        << " earned, " << Grouped(spent) << " spent.\n";
}

// A round step for an axis up to `top`: 1, 2 or 5 times a power of ten, about five to an axis.
double Step(double top) {
    // The logarithm below needs a number above zero.
    if (top <= 0) return 1;
    // The power of ten at or below a fifth of the axis. For a top of 730, raw is 146 and power is
    // 100; 1 times 100 is too small, 2 times 100 is enough, so the step is 200.
    const double raw = top / 5, power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    // Raw lies below ten times power, so the loop normally returns; this line covers a rounding
    // error in the logarithm.
    return 10 * power;
}

// Runs along the bottom; each run's distance (a dot, green when it finished the section) on the
// left axis, the coins held after it (a line) on the right; each section's first run marked.
std::string Chart(const Campaign& c) {
    constexpr double kWidth = 960, kHeight = 480, kLeft = 70, kRight = 80, kTop = 50, kBottom = 50;
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // At least 1, so that a campaign without runs still gives a valid chart.
    const double runs = std::max<double>(1, double(c.runs.size()));
    // Starting at 1 keeps the divisions in yDistance and yCoins away from zero when every distance
    // or coin count is 0.
    double maxDistance = 1, maxCoins = 1;
    for (const Run& r : c.runs) {
        maxDistance = std::max(maxDistance, double(r.distance));
        maxCoins = std::max(maxCoins, double(r.coinsHeld));
    }
    // The steps are taken from the raw maxima first, then each axis is stretched to a whole number
    // of steps, so its last tick sits on the frame's upper edge: 730 m with a step of 200 gives an
    // axis up to 800.
    const double dStep = Step(maxDistance), cStep = Step(maxCoins);
    maxDistance = std::ceil(maxDistance / dStep) * dStep;
    maxCoins = std::ceil(maxCoins / cStep) * cStep;
    // A single run stands in the middle, which also avoids dividing by zero. The plot is 810 wide,
    // so of five runs the first is at 70, the third at 475 and the fifth at 880.
    auto x = [&](double run) { return kLeft + (runs <= 1 ? plotW / 2 : (run - 1) / (runs - 1) * plotW); };
    // SVG's y grows downwards, so the value is subtracted from the bottom edge. With a plot height
    // of 380 and an axis up to 800, 400 m lands at 50 + 380 - 190 = 240.
    auto yDistance = [&](double d) { return kTop + plotH - d / maxDistance * plotH; };
    auto yCoins = [&](double coins) { return kTop + plotH - coins / maxCoins * plotH; };

    std::ostringstream svg;
    // Fixed notation with one decimal keeps coordinates short and free of exponents; whole numbers
    // of integer type are not affected.
    svg.setf(std::ios::fixed);
    svg.precision(1);
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
        << "\" viewBox=\"0 0 " << kWidth << " " << kHeight << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<text x=\"" << kWidth / 2 << "\" y=\"24\" text-anchor=\"middle\" font-size=\"16\">Hillwreck campaign, policy "
        << NameOf(c.policy) << ": " << c.runs.size() << " runs" << (c.finished ? ", game finished" : "") << "</text>\n";
    // What the marks mean.
    svg << "<g font-size=\"11\" fill=\"#333333\"><circle cx=\"" << kLeft + 6 << "\" cy=\"38\" r=\"3\" fill=\"#2e8b57\"/>"
        << "<text x=\"" << kLeft + 14 << "\" y=\"42\">finished</text><circle cx=\"" << kLeft + 76
        << "\" cy=\"38\" r=\"3\" fill=\"#1f5fa8\"/><text x=\"" << kLeft + 84 << "\" y=\"42\">lost</text>"
        << "<line x1=\"" << kLeft + 118 << "\" y1=\"38\" x2=\"" << kLeft + 138
        << "\" y2=\"38\" stroke=\"#b8860b\" stroke-width=\"1.5\"/><text x=\"" << kLeft + 144
        << "\" y=\"42\">coins held after the run</text></g>\n";
    // Axes and their ticks.
    svg << "<g stroke=\"#888888\" fill=\"none\"><rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << plotW
        << "\" height=\"" << plotH << "\"/></g>\n<g fill=\"#333333\">\n";
    // The small allowance keeps the top tick when repeated adding of the step ends a hair above
    // the maximum.
    for (double d = 0; d <= maxDistance + 1e-9; d += dStep)
        svg << "<text x=\"" << kLeft - 6 << "\" y=\"" << yDistance(d) + 4 << "\" text-anchor=\"end\">"
            << Grouped(std::llround(d)) << "</text>\n";
    for (double k = 0; k <= maxCoins + 1e-9; k += cStep)
        svg << "<text x=\"" << kWidth - kRight + 6 << "\" y=\"" << yCoins(k) + 4 << "\">" << Grouped(int(k))
            << "</text>\n";
    const int runStep = int(Step(runs));
    for (int r = 1; r <= int(runs); r += (r == 1 && runStep > 1 ? runStep - 1 : runStep))
        svg << "<text x=\"" << x(r) << "\" y=\"" << kHeight - kBottom + 18 << "\" text-anchor=\"middle\">" << r
            << "</text>\n";
    svg << "<text x=\"" << kLeft + plotW / 2 << "\" y=\"" << kHeight - 10 << "\" text-anchor=\"middle\">run</text>\n"
        << "<text transform=\"translate(18 " << kTop + plotH / 2
        << ") rotate(-90)\" text-anchor=\"middle\" fill=\"#1f5fa8\">distance (m)</text>\n"
        << "<text transform=\"translate(" << kWidth - 14 << " " << kTop + plotH / 2
        << ") rotate(90)\" text-anchor=\"middle\" fill=\"#b8860b\">coins held</text>\n</g>\n";
    // Each section's first run; the names alternate between two rows, so that the names of
    // sections played once do not run into each other.
    svg << "<g class=\"sections\" stroke=\"#bbbbbb\" stroke-dasharray=\"4 3\">\n";
    // Counts the marks drawn, not the runs, so neighbouring names really alternate, between y 64
    // and y 78.
    int marked = 0;
    for (size_t i = 0; i < c.runs.size(); ++i) {
        const Run& r = c.runs[i];
        // A run in the same section as the one before it gets no mark; the first run has none
        // before it and is always marked.
        if (i > 0 && c.runs[i - 1].stage == r.stage && c.runs[i - 1].section == r.section) continue;
        svg << "<line x1=\"" << x(r.index) << "\" y1=\"" << kTop << "\" x2=\"" << x(r.index) << "\" y2=\""
            << kTop + plotH << "\"/><text x=\"" << x(r.index) + 3 << "\" y=\"" << kTop + 14 + 14 * (marked++ % 2)
            << "\" stroke=\"none\" fill=\"#555555\">" << SectionName(r.stage, r.section) << "</text>\n";
    }
    svg << "</g>\n";
    // Coins held, then the runs' distances over it.
    svg << "<polyline class=\"coins\" fill=\"none\" stroke=\"#b8860b\" stroke-width=\"1.5\" points=\"";
    for (const Run& r : c.runs) svg << x(r.index) << "," << yCoins(r.coinsHeld) << " ";
    svg << "\"/>\n<g class=\"runs\">\n";
    // Drawn after the line because SVG paints later elements on top. The title inside each circle
    // is what a viewer shows when the pointer rests on it.
    for (const Run& r : c.runs)
        svg << "<circle class=\"run\" cx=\"" << x(r.index) << "\" cy=\"" << yDistance(r.distance)
            << "\" r=\"3\" fill=\"" << (r.outcome == "finished" ? "#2e8b57" : "#1f5fa8") << "\"><title>run "
            << r.index << ", " << SectionName(r.stage, r.section) << ": " << int(r.distance) << " m, "
            << r.outcome << ", " << r.coinsEarned << " coins</title></circle>\n";
    svg << "</g>\n</svg>\n";
    return svg.str();
}

}  // namespace

int RunCampaignCommand(const std::vector<std::string>& args) { return RunCampaignCommand(args, std::cout, std::cerr); }

// Returns 1 when a section cannot be played or the chart cannot be written, and 0 when the report
// was given, even if the run limit came before the end of the game. For help or bad options the
// exit code comes from ParseOutcome.
int RunCampaignCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Policy policy = Policy::Cheapest;
    std::optional<long long> maxRuns, seed;
    std::optional<std::string> plot;
    bool json = false;
    hw::Options options;
    options
        .Value("--policy", "a policy",
               [&](const std::string& v) -> std::string {
                   // An empty string tells the parser that the value was taken; any other text is
                   // the error to show. The policy changes only on an exact match.
                   for (const Named& n : kPolicies)
                       if (v == n.name) {
                           policy = n.policy;
                           return {};
                       }
                   return "--policy takes cheapest, engine-first or fuel-first, not '" + v + "'";
               })
        .WholeNumber("--max-runs", "a number of runs, 1 or more", 1, 100000, maxRuns)
        .WholeNumber("--seed", "a whole number", 0, std::numeric_limits<long long>::max(), seed)
        .Flag("--json", json)
        .Text("--plot", "an SVG file to write", plot);
    bool parsed = options.Parse(args);
    if (auto exit = hw::ParseOutcome(options, parsed, "hillwreck campaign", kUsage, out, err)) return *exit;

    std::string error;
    // Without options the seed is 1 and the limit 1000 runs. The ranges asked for above make both
    // casts lossless: the seed is not negative, and 100000 runs fit an int.
    std::optional<Campaign> c = Play(policy, std::uint64_t(seed.value_or(1)), int(maxRuns.value_or(1000)), error);
    if (!c) {
        err << "hillwreck campaign: " << error << "\n";
        return 1;
    }
    // The chart comes before the report, so if it cannot be written, the command fails with
    // nothing yet on the normal output.
    if (plot) {
        std::ofstream file(*plot, std::ios::trunc);
        file << Chart(*c);
        // Flushing pushes out the buffered text, so a full disk is noticed here; a file that could
        // not be opened fails the same test.
        if (!file.flush()) {
            err << "hillwreck campaign: cannot write the chart " << *plot << "\n";
            return 1;
        }
    }
    if (json)
        out << ToJson(*c).dump() << std::endl;
    else
        PrintReport(*c, out);
    return 0;
}
