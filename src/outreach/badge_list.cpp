// The badge list's rules: splitting, the identifier check, what is left to advertise, and the
// cache file names of the pictures.
#include <fmt/format.h>

#include "outreach/badge.h"

namespace mb {

namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// FNV-1a, 64 bits: stable across runs and machines, so a cached picture is found again.
uint64_t Fnv1a(std::string_view text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

bool IsPackageIdentifier(std::string_view text) {
    // Far longer than any store allows; also keeps log lines short.
    constexpr size_t MAX_LENGTH = 255;
    if (text.empty() || text.size() > MAX_LENGTH) return false;
    int parts = 0;
    bool partStart = true;
    for (char c : text) {
        if (partStart) {
            if (!IsLetter(c)) return false;
            partStart = false;
            ++parts;
        } else if (c == '.') {
            partStart = true;
        } else if (!IsLetter(c) && !IsDigit(c) && c != '_') {
            return false;
        }
    }
    return !partStart && parts >= 2;
}

std::vector<std::string> SplitBadgeList(std::string_view text) {
    std::vector<std::string> pieces;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(Badge::SEPARATOR, from);
        pieces.emplace_back(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return pieces;
        from = at + 1;
    }
}

std::string_view TrimSpace(std::string_view text) {
    constexpr std::string_view SPACE = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(SPACE);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

std::vector<BadgeItem> RemainingBadgeItems(const std::vector<std::string>& serverUrls,
                                           const std::vector<std::string>& local) {
    std::vector<BadgeItem> items;
    for (size_t i = 0; i < serverUrls.size(); ++i)
        if (!TrimSpace(serverUrls[i]).empty())
            items.push_back({static_cast<int>(i), serverUrls[i]});
    for (const std::string& id : local) {
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (TrimSpace(it->Url) == id) {
                items.erase(it);
                break;
            }
        }
    }
    return items;
}

std::string BadgeCacheFileName(const BadgeItem& item) {
    return fmt::format("badge_{:016x}", Fnv1a(std::to_string(item.Id) + "#" + item.Url));
}

}  // namespace mb
