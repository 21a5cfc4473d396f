/*
 * Expands number patterns in one left-to-right pass, so inserted digits are not scanned again:
 * "{0}m {1}s" with 2 and 5 becomes "2m 5s".
 */
#include "farm/main_prefs_farm.h"

namespace mb {

std::string MainPrefsFarm::Fill(std::string_view pattern, int a, int b) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.substr(i, 3) == "{0}") {
            out += std::to_string(a);
            i += 2;
        } else if (pattern.substr(i, 3) == "{1}") {
            out += std::to_string(b);
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace mb
