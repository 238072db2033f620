#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace hw {

std::optional<long long> ParseWholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return v;
}

std::optional<double> ParseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string Usage() {
    return "usage: hillwreck [--data-dir DIR] [--headless] [--scene NAME] [--frames N | --seconds S]\n"
           "                 [--dump-state] [--screenshot FILE]\n"
           "       hillwreck simulate SCENE [--data-dir DIR] [--car N] [--levels L0,...,L7]\n"
           "                 [--autopilot | --inputs FILE] [--max-seconds S] [--seed N]\n"
           "       hillwreck save show [--data-dir DIR]\n"
           "       hillwreck save set KEY int|float|string VALUE [--data-dir DIR]\n"
           "       hillwreck save delete KEY [--data-dir DIR]\n"
           "       hillwreck texts [--lang INDEX] [--data-dir DIR]\n"
           "       hillwreck --help | --version\n";
}

ParseResult ParseRunOptions(const std::vector<std::string>& args) {
    ParseResult r;
    auto& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                r.error = a + " needs " + what;
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dump-state") {
            o.dumpState = true;
        } else if (a == "--data-dir") {
            auto v = value("a directory");
            if (!v) return r;
            o.dataDir = *v;
        } else if (a == "--scene") {
            auto v = value("a scene name");
            if (!v) return r;
            o.scene = *v;
        } else if (a == "--screenshot") {
            auto v = value("a PNG file name");
            if (!v) return r;
            o.screenshot = *v;
        } else if (a == "--frames") {
            auto v = value("a number of frames");
            if (!v) return r;
            auto n = ParseWholeNumber(*v);
            if (!n || *n < 0) {
                r.error = "--frames needs a whole number of frames, not '" + *v + "'";
                return r;
            }
            o.frames = *n;
        } else if (a == "--seconds") {
            auto v = value("a number of seconds");
            if (!v) return r;
            auto n = ParseNumber(*v);
            if (!n || *n < 0) {
                r.error = "--seconds needs a number of seconds, not '" + *v + "'";
                return r;
            }
            o.seconds = *n;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    if (o.frames && o.seconds) r.error = "give --frames or --seconds, not both";
    if (o.screenshot && !o.frames) r.error = "--screenshot needs --frames";
    return r;
}

}  // namespace hw
