/*
 * Turns JSON text or a file into a document, with failures reported as a message. ParseJsonText
 * measures the nesting before it parses, so text that is too deep never reaches the parser.
 */
#include "platform/util/JsonText.h"

#include <algorithm>

#include "platform/util/TextFile.h"

namespace hw {
namespace {
// The deepest nesting of arrays and objects, strings skipped; -1 past `most`. Linear, no stack.
int NestingDepth(std::string_view text, int most) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets within strings do not count: ["[["] has depth 1. An escaped quote does not end
        // the string.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > most) return -1;
            deepest = std::max(deepest, depth);
        } else if (c == ']' || c == '}') {
            // May fall below zero on surplus closers; the parser then refuses the text.
            --depth;
        }
    }
    return deepest;
}
}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error, int mostDepth) {
    if (NestingDepth(text, mostDepth) < 0) {
        error = "nested deeper than " + std::to_string(mostDepth) + " levels";
        return std::nullopt;
    }
    try {
        // The parser reports bad input by throwing; the catch below turns that into `error`.
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& error) {
    std::optional<std::string> text = ReadTextFile(file, error);
    std::optional<nlohmann::json> doc;
    if (text) doc = ParseJsonText(*text, error);
    // Covers both steps, since a failed read leaves `doc` empty as well.
    if (!doc) error = file.string() + ": " + error;
    return doc;
}

}  // namespace hw
