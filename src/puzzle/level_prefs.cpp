/*
 * Turns a saved board into JSON text and back, and a cell into "col,row" text and back. Reading is
 * strict: one bad entry makes ParseLevelPrefs refuse the whole text. It checks only that
 * boardPosition is a string; HexBoard reads the cell with ParseBoardPosition when it places the
 * piece.
 */
#include "puzzle/level_prefs.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/number_text.h"

namespace mb {

std::string BoardPositionText(Cell cell) {
    return std::to_string(cell.col) + "," + std::to_string(cell.row);
}

std::optional<Cell> ParseBoardPosition(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    // The numbers are written as floating-point text; only whole numbers name a cell.
    const auto number = [](std::string_view part) -> std::optional<int> {
        const std::optional<double> read = ParseNumberText<double>(part);
        if (!read) return std::nullopt;
        const double value = *read;
        // "4.0" gives 4 and "4.5" is refused. The finite and size tests also keep the cast to int
        // within range.
        if (!std::isfinite(value) || std::abs(value) > 1e6 || value != std::round(value)) {
            return std::nullopt;
        }
        return static_cast<int>(value);
    };
    const std::optional<int> x = number(text.substr(0, comma));
    const std::optional<int> y = number(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return Cell{*x, *y};
}

std::string LevelPrefsText(const LevelPrefs& prefs) {
    // Made as an array from the start, so a board without pieces is written as [] and not null,
    // which ParseLevelPrefs would refuse.
    nlohmann::json list = nlohmann::json::array();
    for (const PiecePrefs& piece : prefs.piecesPrefs) {
        list.push_back({{"id", piece.id}, {"boardPosition", piece.boardPosition}});
    }
    return nlohmann::json{{"piecesPrefs", list}}.dump();
}

std::optional<LevelPrefs> ParseLevelPrefs(std::string_view text) {
    // Caught before parsing, since empty text is not valid JSON and would be reported as damaged.
    if (text.empty()) return LevelPrefs{};
    // With exceptions off, broken text gives a discarded value, which fails the is_object test
    // below.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("piecesPrefs") || !json["piecesPrefs"].is_array()) {
        return std::nullopt;
    }
    LevelPrefs prefs;
    for (const nlohmann::json& entry : json["piecesPrefs"]) {
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer() ||
            !entry.contains("boardPosition") || !entry["boardPosition"].is_string()) {
            return std::nullopt;
        }
        const auto id = entry["id"].get<int64_t>();
        // The bounds make the cast to int lossless; whether the level has such a piece is checked
        // by HexBoard.
        if (id < 0 || id > 1'000'000) return std::nullopt;
        prefs.piecesPrefs.push_back(
            {static_cast<int>(id), entry["boardPosition"].get<std::string>()});
    }
    return prefs;
}

}  // namespace mb
