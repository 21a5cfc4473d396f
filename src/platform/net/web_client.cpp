#include "platform/net/web_client.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

namespace mb {

// --- Picture headers ---

namespace {

uint32_t ReadBigEndian32(std::string_view b, size_t at) {
    return (uint32_t{static_cast<uint8_t>(b[at])} << 24) |
           (uint32_t{static_cast<uint8_t>(b[at + 1])} << 16) |
           (uint32_t{static_cast<uint8_t>(b[at + 2])} << 8) |
           uint32_t{static_cast<uint8_t>(b[at + 3])};
}

uint32_t ReadBigEndian16(std::string_view b, size_t at) {
    return (uint32_t{static_cast<uint8_t>(b[at])} << 8) | uint32_t{static_cast<uint8_t>(b[at + 1])};
}

uint8_t ByteAt(std::string_view b, size_t at) {
    return static_cast<uint8_t>(b[at]);
}

constexpr std::string_view PNG_SIGNATURE("\x89PNG\r\n\x1a\n", 8);

std::optional<PictureSize> ReadPngSize(std::string_view b) {
    // Signature, then the first chunk must be IHDR with its 13 data bytes present.
    constexpr size_t IHDR_END = 8 + 8 + 13;
    if (b.size() < IHDR_END) return std::nullopt;
    if (ReadBigEndian32(b, 8) != 13 || b.substr(12, 4) != "IHDR") return std::nullopt;
    const uint32_t width = ReadBigEndian32(b, 16);
    const uint32_t height = ReadBigEndian32(b, 20);
    // PNG caps sides at 2^31-1; anything above is a damaged header.
    if (width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

bool IsStartOfFrame(uint8_t marker) {
    // C0-CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic tables).
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

std::optional<PictureSize> ReadJpegSize(std::string_view b) {
    size_t at = 2;  // past SOI
    while (true) {
        if (at >= b.size() || ByteAt(b, at) != 0xff) return std::nullopt;
        while (at < b.size() && ByteAt(b, at) == 0xff) ++at;  // fill bytes before a marker
        if (at >= b.size()) return std::nullopt;
        const uint8_t marker = ByteAt(b, at++);
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length field
        // Image data or the end before any frame header: not a picture we can size.
        if (marker == 0xd8 || marker == 0xd9 || marker == 0xda || marker == 0x00) {
            return std::nullopt;
        }
        if (at + 2 > b.size()) return std::nullopt;
        const uint32_t length = ReadBigEndian16(b, at);  // counts itself
        if (length < 2 || at + length > b.size()) return std::nullopt;
        if (IsStartOfFrame(marker)) {
            // precision(1) height(2) width(2) components(1)
            if (length < 8) return std::nullopt;
            const uint32_t height = ReadBigEndian16(b, at + 3);
            const uint32_t width = ReadBigEndian16(b, at + 5);
            return PictureSize{static_cast<int>(width), static_cast<int>(height)};
        }
        at += length;
    }
}

}  // namespace

std::optional<PictureSize> ReadPictureSize(std::string_view bytes) {
    if (bytes.substr(0, PNG_SIGNATURE.size()) == PNG_SIGNATURE) return ReadPngSize(bytes);
    if (bytes.size() >= 2 && ByteAt(bytes, 0) == 0xff && ByteAt(bytes, 1) == 0xd8) {
        return ReadJpegSize(bytes);
    }
    return std::nullopt;
}

void CheckPicture(WebResponse& response, int maxSide) {
    if (!response.picture || response.result != WebResult::Success) return;
    response.pictureWidth = 0;
    response.pictureHeight = 0;
    const std::optional<PictureSize> size = ReadPictureSize(response.body);
    if (!size) {
        response.result = WebResult::DataProcessingError;
        response.error = "not a PNG or JPEG picture";
        return;
    }
    // A zero height in JPEG means "given later in the data"; we do not accept that either.
    if (size->width <= 0 || size->height <= 0 || size->width > maxSide || size->height > maxSide) {
        response.result = WebResult::DataProcessingError;
        response.error = fmt::format("picture size {}x{} outside 1..{} per side", size->width,
                                     size->height, maxSide);
        return;
    }
    response.pictureWidth = size->width;
    response.pictureHeight = size->height;
}

// --- Rules shared by the clients ---

bool HasWebScheme(std::string_view url) {
    const size_t end = url.find("://");
    if (end == std::string_view::npos) return false;
    std::string scheme(url.substr(0, end));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}

WebResponse ResponseOf(Transfer transfer, const WebLimits& limits) {
    WebResponse response;
    response.url = std::move(transfer.url);
    response.picture = transfer.picture;
    response.httpStatus = transfer.httpStatus;
    if (transfer.overflow) {
        response.result = WebResult::DataProcessingError;
        response.error = fmt::format("response larger than {} bytes", limits.maxBodyBytes);
        response.body = std::move(transfer.body);
    } else if (!transfer.failure.empty()) {
        // Could not resolve, connect, finish in time, or the server broke off: a half-read body
        // is of no use.
        response.result = WebResult::ConnectionError;
        response.error = std::move(transfer.failure);
    } else if (transfer.httpStatus >= 400) {
        // The server's error page is kept: some callers still read it.
        response.result = WebResult::ProtocolError;
        response.error = fmt::format("HTTP {}", transfer.httpStatus);
        response.body = std::move(transfer.body);
    } else {
        response.result = WebResult::Success;
        response.body = std::move(transfer.body);
        CheckPicture(response, limits.maxPictureSide);
    }
    return response;
}

// --- Recording client ---

void RecordingWebClient::SetResponse(std::string url, WebResponse response) {
    responses_[std::move(url)] = std::move(response);
}

std::vector<std::string> RecordingWebClient::RequestedUrls() const {
    std::vector<std::string> urls;
    urls.reserve(requests_.size());
    for (const Request& r : requests_) urls.push_back(r.url);
    return urls;
}

void RecordingWebClient::GetText(std::string url, Callback done) {
    Start(std::move(url), false, std::move(done));
}

void RecordingWebClient::GetPicture(std::string url, Callback done) {
    Start(std::move(url), true, std::move(done));
}

void RecordingWebClient::Start(std::string url, bool picture, Callback done) {
    requests_.push_back({url, picture});
    WebResponse response;
    if (auto it = responses_.find(url); it != responses_.end()) {
        response = it->second;
    } else {
        response.result = WebResult::ConnectionError;
        response.error = "no response set for " + url;
    }
    response.url = std::move(url);
    response.picture = picture;
    // Whatever a test passes in, the game sees only what a real download could deliver.
    CheckPicture(response, limits_.maxPictureSide);
    pending_.push_back({std::move(response), std::move(done)});
}

void RecordingWebClient::Poll() {
    // Take the batch first: callbacks may ask for more, and those wait for the next Poll.
    std::vector<Pending> batch = std::move(pending_);
    pending_.clear();
    for (Pending& p : batch) {
        if (p.done) p.done(p.response);
    }
}

}  // namespace mb
