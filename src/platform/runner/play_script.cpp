#include "platform/runner/play_script.h"

#include <cmath>

#include "platform/engine/number_text.h"

namespace mb {

namespace {
std::optional<double> AsNumber(std::string_view s) {
    return ParseNumberText<double>(s);
}
}  // namespace

ParsedScript ParsePlayScript(std::string_view text) {
    ParsedScript out;
    int number = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++number;
        ScriptLine parsed{number, {}};
        size_t i = 0;
        while (i < line.size()) {
            char c = line[i];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            if (c == '#') break;
            std::string word;
            if (c == '"') {
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    char q = line[i++];
                    if (q == '"') {
                        closed = true;
                        break;
                    }
                    if (q == '\\' && i < line.size()) {
                        char e = line[i++];
                        word += e == 'n' ? '\n' : e;
                    } else {
                        word += q;
                    }
                }
                if (!closed) {
                    out.error = "line " + std::to_string(number) + ": unterminated quote";
                    return out;
                }
            } else {
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                    word += line[i++];
            }
            parsed.words.push_back(std::move(word));
        }
        if (!parsed.words.empty()) out.lines.push_back(std::move(parsed));
        if (eol == text.size()) break;
    }
    return out;
}

std::optional<bool> CompareValues(std::string_view actual, std::string_view op,
                                  std::string_view expected) {
    if (op == "contains") return actual.find(expected) != std::string_view::npos;
    auto a = AsNumber(actual), e = AsNumber(expected);
    bool numeric = a && e;
    if (op == "==") return numeric ? std::fabs(*a - *e) < 1e-9 : actual == expected;
    if (op == "!=") return numeric ? std::fabs(*a - *e) >= 1e-9 : actual != expected;
    if (!numeric) return std::nullopt;
    if (op == "<") return *a < *e;
    if (op == "<=") return *a <= *e;
    if (op == ">") return *a > *e;
    if (op == ">=") return *a >= *e;
    return std::nullopt;
}

}  // namespace mb
