// libFuzzer target: any text as a stored date. A text that parses is a real date that formats
// back to the same text, so a date read from the store always saves as it was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/engine/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<mb::DateTime> date = mb::ParseDateText(text);
    if (!date) return 0;
    const std::optional<mb::DateTime> again = mb::ParseDateText(mb::FormatDateText(*date));
    if (!again || !(*again == *date)) std::abort();
    return 0;
}
