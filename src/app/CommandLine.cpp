/*
 * Turns the words after the program's name into RunOptions, or into an error text for the player.
 * ParseRunOptions and ParseReplayOptions share one Parse, which registers the options valid for
 * its mode, lets Options read the words into the result, and then checks the combinations that no
 * single option can judge. Nothing is opened or started here.
 */
#include "app/CommandLine.h"

#include <limits>

#include "app/Options.h"

namespace hw {

std::string Usage() {
    return "usage: hillwreck [--data-dir DIR] [--headless] [--scene NAME] [--frames N | --seconds S]\n"
           "                 [--script FILE] [--dump-state] [--screenshot FILE]\n"
           "                 [--fullscreen] [--window WIDTHxHEIGHT] [--frame-stats] [--host finish|skip|fail|none]\n"
           "       hillwreck simulate SCENE [--data-dir DIR] [--car N] [--levels L0,...,L7]\n"
           "                 [--autopilot | --inputs FILE] [--max-seconds S] [--seed N] [--dump-state]\n"
           "       hillwreck campaign [--policy cheapest|engine-first|fuel-first] [--max-runs N] [--seed N]\n"
           "                 [--json] [--plot FILE.svg]\n"
           "       hillwreck replay FILE [--data-dir DIR] [--headless] [--dump-state] [--frames N | --seconds S]\n"
           "                 [--screenshot FILE] [--fullscreen] [--window WIDTHxHEIGHT] [--frame-stats]\n"
           "       hillwreck save show [--data-dir DIR]\n"
           "       hillwreck save set KEY int|float|string VALUE [--data-dir DIR]\n"
           "       hillwreck save delete KEY [--data-dir DIR]\n"
           "       hillwreck texts [--lang INDEX] [--data-dir DIR]\n"
           "       hillwreck --help | --version\n";
}

std::optional<RunOptions::Size> ParseWindowSize(const std::string& text) {
    // Splits at the first small x, so "1280x720" gives 1280 and 720, while "1280x720x2" leaves
    // "720x2" as the height, which is not all digits and is refused.
    size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = ParseWholeNumber(text.substr(0, x)), h = ParseWholeNumber(text.substr(x + 1));
    // strtoll would take a sign or leading blanks; a size is digits only.
    auto digits = [](const std::string& t) {
        return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!w || !h || !digits(text.substr(0, x)) || !digits(text.substr(x + 1))) return std::nullopt;
    // The limits are checked on the wide numbers, before the casts to int. Both ends are allowed:
    // 200x16384 passes and 199x720 does not.
    if (*w < kMinWindowSide || *h < kMinWindowSide || *w > kMaxWindowSide || *h > kMaxWindowSide) return std::nullopt;
    return RunOptions::Size{int(*w), int(*h)};
}

namespace {

// The options registered below hold references into r and words, so both must stay in place until
// Parse has read the arguments.
ParseResult Parse(const std::vector<std::string>& args, bool isReplay) {
    ParseResult r;
    auto& o = r.options;
    Options options;
    std::vector<std::string> words;
    if (isReplay) options.Words(words);
    options.DataDir(o.dataDir)
        .Flag("--headless", o.headless)
        .Flag("--dump-state", o.dumpState)
        .Flag("--version", o.version)
        .Flag("--fullscreen", o.fullscreen)
        .Flag("--frame-stats", o.frameStats)
        .Value("--window", "a size WIDTHxHEIGHT such as 1280x720",
               [&o](const std::string& v) -> std::string {
                   // A bad value leaves the window empty, which the next line uses as the test.
                   o.window = ParseWindowSize(v);
                   if (o.window) return {};
                   return "--window needs a size WIDTHxHEIGHT such as 1280x720, each side " +
                          std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) + ", not '" + v +
                          "'";
               })
        .Text("--screenshot", "a PNG file name", o.screenshot)
        .WholeNumber("--frames", "a whole number of frames", 0, std::numeric_limits<long long>::max(), o.frames)
        .Number("--seconds", "a number of seconds", 0, o.seconds);
    // A replay never registers these, so its scene, script and host stay unset, and the checks
    // further down can treat both modes alike.
    if (!isReplay)
        options.Text("--scene", "a scene name", o.scene)
            .Text("--script", "a script file", o.script)
            .Value("--host", "finish, skip, fail or none", [&o](const std::string& v) -> std::string {
                auto answer = ParseHostAnswer(v);
                // Interactive is a valid HostAnswer, but not one this option offers, so it is
                // refused like an unknown word.
                if (!answer || *answer == HostAnswer::Interactive)
                    return "--host needs finish, skip, fail or none, not '" + v + "'";
                o.host = answer;
                return {};
            });
    if (!options.Parse(args)) {
        r.error = options.error();
        return r;
    }
    o.help = options.help();
    // Help and version skip the checks below, so asking for them works without a replay file or
    // beside a combination that would be refused.
    if (o.help || o.version) return r;
    if (isReplay) {
        if (words.size() != 1) {
            // The second word is read only when there are at least two: one word does not get
            // here, and none takes the other message.
            r.error = words.empty() ? "which replay file?" : "one replay file only, not also '" + words[1] + "'";
            return r;
        }
        o.replay = words[0];
    }
    // Looks at whether an option was given, not at its value: --frames 0 ends a run too. A replay
    // counts because it has an end of its own.
    bool bounded = o.frames || o.seconds || o.script || o.replay;
    // The first rule broken is the one reported. The last one is stricter than bounded: --frames 0
    // may end a headless run, but a screenshot needs at least one frame to have been drawn.
    if (o.frames && o.seconds)
        r.error = "give --frames or --seconds, not both";
    else if (o.headless && !bounded)
        // Headless there is no window to close: the run needs an end of its own.
        r.error = "--headless needs --frames, --seconds or --script to end the run";
    else if (o.screenshot && o.headless)
        r.error = "--screenshot needs a window (leave out --headless)";
    else if (o.fullscreen && o.headless)
        r.error = "--fullscreen needs a window (leave out --headless)";
    else if (o.screenshot && !((o.frames && *o.frames > 0) || (o.seconds && *o.seconds > 0) || o.script || o.replay))
        r.error = "--screenshot needs --frames of 1 or more, --seconds above 0 or --script";
    return r;
}

}  // namespace

ParseResult ParseRunOptions(const std::vector<std::string>& args) { return Parse(args, false); }
ParseResult ParseReplayOptions(const std::vector<std::string>& args) { return Parse(args, true); }

}  // namespace hw
