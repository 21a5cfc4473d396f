// libFuzzer target: any text as a play script. The parser must never crash, and what it accepts
// must come back as lines of words with their line numbers in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/runner/play_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const mb::ParsedScript script = mb::ParsePlayScript(text);
    if (script.error) return 0;
    int last = 0;
    for (const mb::ScriptLine& line : script.lines) {
        if (line.words.empty() || line.number <= last) std::abort();
        last = line.number;
    }
    return 0;
}
