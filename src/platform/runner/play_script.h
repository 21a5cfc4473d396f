// Reading play scripts: one command a line, '#' starts a comment, a "quoted text" is one word
// and may hold \n, \" and \\. Also the comparison that `expect` applies.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mb {

struct ScriptLine {
    int number = 0;  // 1-based line in the file
    std::vector<std::string> words;
};

// Splits a script into its non-empty lines. An unterminated quote is an error naming the line.
struct ParsedScript {
    std::vector<ScriptLine> lines;
    std::optional<std::string> error;
    std::filesystem::path folder;  // where the script was read from: its files are found there
};
ParsedScript ParsePlayScript(std::string_view text);

// Applies OP ("==", "!=", "<", "<=", ">", ">=", "contains") to an actual and an expected value.
// Both are compared as numbers when both read as numbers, else as text. nullopt: unknown OP, or
// an ordering OP on values that are not both numbers.
std::optional<bool> CompareValues(std::string_view actual, std::string_view op,
                                  std::string_view expected);

}  // namespace mb
