// The browser's web client against the test server's /fetch/ answers: prints one line per request,
// "fetch NAME = RESULT HTTP_STATUS BYTES", then "fetch: done". Answers must come only from Poll().
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/web_client.h"

namespace {

const char* NameOf(mb::WebResult r) {
    switch (r) {
        case mb::WebResult::InProgress:
            return "InProgress";
        case mb::WebResult::Success:
            return "Success";
        case mb::WebResult::ConnectionError:
            return "ConnectionError";
        case mb::WebResult::ProtocolError:
            return "ProtocolError";
        case mb::WebResult::DataProcessingError:
            return "DataProcessingError";
    }
    return "?";
}

std::unique_ptr<mb::WebClient> client;
// Requests asked but not yet answered. If one callback never runs, this stays above zero and the
// closing line is never printed.
int waiting = 0;
// True only while Frame() is inside Poll(). The callbacks read it, so an answer delivered at
// another moment is printed with "outside Poll" at its end.
bool polling = false;

void Frame() {
    polling = true;
    client->Poll();
    polling = false;
    // The loop starts after main() has asked everything, so zero here means that all seven answers
    // are in.
    if (waiting == 0) {
        std::printf("fetch: done\n");
        emscripten_cancel_main_loop();
    }
}

}  // namespace

int main() {
    client = mb::MakeNetworkClient({.maxBodyBytes = 1000, .timeoutMs = 1500, .maxPictureSide = 64});
    const std::string origin = emscripten_run_script_string("location.origin");
    struct Ask {
        const char* name;
        std::string url;
        bool picture;
    };
    // The last entry asks for the same address as the first, but through GetPicture instead of
    // GetText.
    const std::vector<Ask> asks = {{"small", origin + "/fetch/small", false},
                                   {"large", origin + "/fetch/large", false},
                                   {"missing", origin + "/fetch/missing", false},
                                   {"slow", origin + "/fetch/slow", false},
                                   {"file", "file:///etc/passwd", false},
                                   {"picture", origin + "/fetch/dot.png", true},
                                   {"not_a_picture", origin + "/fetch/small", true}};
    for (const Ask& ask : asks) {
        // Counted before the request goes out, so a callback that runs inside the call still
        // balances: 0, 1, 0.
        ++waiting;
        auto done = [name = std::string(ask.name)](const mb::WebResponse& r) {
            --waiting;
            std::printf("fetch %s = %s %ld %zu%s\n", name.c_str(), NameOf(r.result), r.httpStatus,
                        r.body.size(), polling ? "" : " outside Poll");
        };
        if (ask.picture)
            client->GetPicture(ask.url, done);
        else
            client->GetText(ask.url, done);
    }
    // The final 0 lets this call return and main() end while the browser keeps calling Frame, so
    // the client and counters must be globals.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
