/*
 * Turns a command's argument words into typed results. The builder calls each record an option or
 * the word list and return the object for chaining; Parse then walks the words, looks each option
 * up and writes through the pointer or setter recorded for it. Those targets are the caller's own
 * variables, held by address, so they must outlive the Parse call. The first word that does not
 * fit stops the walk with a message, and ParseOutcome turns the state left behind into an exit
 * code and printed text.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ostream>

namespace hw {

std::optional<long long> ParseWholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // make a good number look bad.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // end stops at the first character that is not part of the number, so "12x" leaves it at 'x'
    // and is refused.
    if (errno != 0 || *end != '\0') return std::nullopt;
    return v;
}

std::optional<double> ParseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan", which the finite test turns away.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

Options& Options::Flag(std::string name, bool& out) {
    specs_.push_back({std::move(name), {}, true, &out, nullptr});
    return *this;
}

Options& Options::Value(std::string name, std::string what, Setter set) {
    specs_.push_back({std::move(name), std::move(what), false, nullptr, std::move(set)});
    return *this;
}

Options& Options::Text(std::string name, std::string what, std::optional<std::string>& out) {
    // Copied before name is moved into the call, because the setter needs it later for its
    // message.
    std::string label = name;
    return Value(std::move(name), what, [&out, label, what](const std::string& v) -> std::string {
        if (v.empty()) return label + " needs " + what + ", not an empty word";
        out = v;
        return {};
    });
}

Options& Options::DataDir(std::optional<std::string>& out) { return Text("--data-dir", "a directory", out); }

Options& Options::WholeNumber(std::string name, std::string what, long long min, long long max,
                              std::optional<long long>& out) {
    std::string label = name;
    return Value(std::move(name), what, [&out, label, what, min, max](const std::string& v) -> std::string {
        auto n = ParseWholeNumber(v);
        // Both limits are allowed values: with min 1 and max 10, "10" is stored and "11" refused.
        // out is untouched on refusal.
        if (!n || *n < min || *n > max) return label + " needs " + what + ", not '" + v + "'";
        out = *n;
        return {};
    });
}

Options& Options::Number(std::string name, std::string what, double min, std::optional<double>& out) {
    std::string label = name;
    return Value(std::move(name), what, [&out, label, what, min](const std::string& v) -> std::string {
        auto n = ParseNumber(v);
        if (!n || *n < min) return label + " needs " + what + ", not '" + v + "'";
        out = *n;
        return {};
    });
}

Options& Options::Words(std::vector<std::string>& out) {
    words_ = &out;
    return *this;
}

const Options::Spec* Options::Find(std::string_view name) const {
    for (auto& s : specs_)
        if (s.name == name) return &s;
    return nullptr;
}

bool Options::Parse(const std::vector<std::string>& args) {
    // Asking for help is never an error, wherever it stands.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            // Returns before any target is written, so a true result alone does not mean the
            // options were read.
            help_ = true;
            return true;
        }
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // "--" ends the options: what follows are words, even when they start with "--".
        if (a == "--" && words_) {
            words_->insert(words_->end(), args.begin() + std::ptrdiff_t(i) + 1, args.end());
            return true;
        }
        // Only a leading "--" marks an option, so "-5" is a word. A bare "--" with no word list
        // goes on to the lookup below.
        if (a.rfind("--", 0) != 0) {
            if (!words_) {
                error_ = "unexpected word '" + a + "'";
                return false;
            }
            words_->push_back(a);
            continue;
        }
        // Splits at the first '=': "--a=b=c" gives the name "--a" and the value "b=c". With no
        // '=', substr takes the whole word.
        size_t eq = a.find('=');
        std::string name = a.substr(0, eq);
        const Spec* spec = Find(name);
        if (!spec) {
            error_ = "unknown option '" + name + "'";
            return false;
        }
        if (spec->isFlag) {
            if (eq != std::string::npos) {
                error_ = name + " takes no value";
                return false;
            }
            *spec->flag = true;
            continue;
        }
        std::string value;
        if (eq != std::string::npos) {
            value = a.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // The next word is the value whatever it starts with, and ++i keeps the loop from
            // reading it again.
            value = args[++i];
        } else {
            error_ = name + " needs " + spec->what;
            return false;
        }
        // Targets filled by earlier words keep their values when a later one is refused.
        if (std::string wrong = spec->set(value); !wrong.empty()) {
            error_ = wrong;
            return false;
        }
    }
    return true;
}

std::optional<int> ParseOutcome(const Options& options, bool parsed, std::string_view command, std::string_view usage,
                                std::ostream& out, std::ostream& err) {
    // Tested first because Parse returns true for help, which would otherwise read as leave to go
    // on.
    if (options.help()) {
        out << usage;
        return 0;
    }
    if (parsed) return std::nullopt;
    err << command << ": " << options.error() << "\n" << usage;
    return 2;
}

}  // namespace hw
