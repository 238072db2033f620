#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

// The one parser of every command's options: "--name VALUE" or "--name=VALUE", flags, and the
// command's own words (anything not starting with "--"). "--help" and "-h" belong to every
// command.
class Options {
public:
    // Checks and stores a value; returns what is wrong with it, or "" when it is taken.
    using Setter = std::function<std::string(const std::string& value)>;

    Options& Flag(std::string name, bool& out);
    Options& Value(std::string name, std::string what, Setter set);
    // A text that must not be empty.
    Options& Text(std::string name, std::string what, std::optional<std::string>& out);
    // --data-dir DIR, shared by every command.
    Options& DataDir(std::optional<std::string>& out);
    Options& WholeNumber(std::string name, std::string what, long long min, long long max,
                         std::optional<long long>& out);
    Options& Number(std::string name, std::string what, double min, std::optional<double>& out);
    // Where the words that are not options go; without it a word is an error.
    Options& Words(std::vector<std::string>& out);

    // False with error() set on the first word it cannot take.
    bool Parse(const std::vector<std::string>& args);
    bool help() const { return help_; }
    const std::string& error() const { return error_; }

private:
    struct Spec {
        std::string name, what;
        bool isFlag = false;
        bool* flag = nullptr;
        Setter set;
    };
    const Spec* Find(std::string_view name) const;

    std::vector<Spec> specs_;
    std::vector<std::string>* words_ = nullptr;
    bool help_ = false;
    std::string error_;
};

// What a parse means for a command: nothing when it may go on, else the exit code after
// printing the usage (--help, to `out`: 0) or the error and the usage (to `err`: 2).
std::optional<int> ParseOutcome(const Options& options, bool parsed, std::string_view command, std::string_view usage,
                                std::ostream& out, std::ostream& err);

std::optional<long long> ParseWholeNumber(const std::string& text);
std::optional<double> ParseNumber(const std::string& text);

}  // namespace hw
