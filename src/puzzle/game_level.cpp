#include "puzzle/game_level.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/config.h"
#include "platform/engine/log.h"

namespace mb {

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

bool ParseInt(std::string_view text, int& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Far beyond any board, and small enough that moving a piece never overflows.
constexpr int MAX_COORDINATE = 1000;

// A cell "col,row"; more fields are allowed (a blocked cell), fewer are not.
bool ParseCell(std::string_view text, Cell& cell, size_t& fields) {
    const std::vector<std::string_view> parts = Split(text, ',');
    fields = parts.size();
    return parts.size() >= 2 && ParseInt(parts[0], cell.col) && ParseInt(parts[1], cell.row) &&
           std::abs(cell.col) <= MAX_COORDINATE && std::abs(cell.row) <= MAX_COORDINATE;
}

}  // namespace

LevelParse ParseLevel(const GameLevel& level) {
    LevelLayout layout;
    if (level.positions.empty()) return {std::nullopt, "the board has no cells"};
    for (std::string_view text : Split(level.positions, '|')) {
        BoardCell cell;
        size_t fields = 0;
        if (!ParseCell(text, cell.cell, fields)) {
            return {std::nullopt, "bad board cell \"" + std::string(text) + "\""};
        }
        cell.blocked = fields > 2;
        layout.cells.push_back(cell);
    }
    if (level.pieces.empty()) return {std::nullopt, "the level has no pieces"};
    for (std::string_view text : Split(level.pieces, '|')) {
        std::vector<std::string_view> parts = Split(text, '-');
        PieceSpec piece;
        if (parts.back() == "r") {
            piece.isExtra = true;
            parts.pop_back();
        }
        if (parts.size() < 2) {
            return {std::nullopt,
                    "piece \"" + std::string(text) + "\" needs tiles and a tray place"};
        }
        for (size_t i = 0; i < parts.size(); ++i) {
            Cell cell;
            size_t fields = 0;
            if (!ParseCell(parts[i], cell, fields) || fields != 2) {
                return {std::nullopt, "bad cell \"" + std::string(parts[i]) + "\" in piece \"" +
                                          std::string(text) + "\""};
            }
            if (i + 1 < parts.size()) {
                piece.cells.push_back(cell);
            } else {
                piece.bottomPosition = cell;
            }
        }
        layout.pieces.push_back(std::move(piece));
    }
    return {std::move(layout), ""};
}

GameLevel LevelText(const LevelLayout& layout) {
    GameLevel level;
    const auto cellText = [](Cell c) {
        return std::to_string(c.col) + "," + std::to_string(c.row);
    };
    for (size_t i = 0; i < layout.cells.size(); ++i) {
        if (i > 0) level.positions += "|";
        level.positions += cellText(layout.cells[i].cell);
        if (layout.cells[i].blocked) level.positions += ",1";
    }
    for (size_t i = 0; i < layout.pieces.size(); ++i) {
        const PieceSpec& piece = layout.pieces[i];
        if (i > 0) level.pieces += "|";
        for (Cell c : piece.cells) level.pieces += cellText(c) + "-";
        level.pieces += cellText(piece.bottomPosition);
        if (piece.isExtra) level.pieces += "-r";
    }
    return level;
}

std::string LevelResourcePath(int world, int level) {
    return "Levels/World_" + std::to_string(world) + "/Level_" + std::to_string(level);
}

std::filesystem::path LevelAssetsDir() {
    return DefaultConfigFile().parent_path();
}

std::optional<GameLevel> ReadLevelFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object() || !json.contains("positions") || !json.contains("pieces") ||
        !json["positions"].is_string() || !json["pieces"].is_string()) {
        if (error) *error = file.string() + " is not a level";
        return std::nullopt;
    }
    return GameLevel{json["positions"].get<std::string>(), json["pieces"].get<std::string>()};
}

std::optional<LevelLayout> LoadLevel(int world, int level) {
    const std::filesystem::path file =
        LevelAssetsDir() / (LevelResourcePath(world, level) + ".json");
    std::string error;
    const std::optional<GameLevel> text = ReadLevelFile(file, &error);
    if (!text) {
        Log("Puzzle level {}: {}", LevelResourcePath(world, level), error);
        return std::nullopt;
    }
    LevelParse parsed = ParseLevel(*text);
    if (!parsed.layout) Log("Puzzle level {}: {}", LevelResourcePath(world, level), parsed.error);
    return std::move(parsed.layout);
}

}  // namespace mb
