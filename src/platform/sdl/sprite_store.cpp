#include "platform/sdl/sprite_store.h"

#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/sdl/frame_damage.h"
#include "platform/sdl/render_raster.h"

namespace mb {

namespace {

constexpr char MAGIC[8] = {'M', 'B', 'S', 'P', 'R', 'T', '0', '1'};

// How this build draws a small shape with soft colours, overlaps and edges at every slope: when
// the rasterizer changes what it draws, this changes too.
uint64_t RasterSignature() {
    auto v = [](float x, float y, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
        return SDL_Vertex{{x, y}, {r, g, b, a}, {0, 0}};
    };
    const std::vector<SDL_Vertex> shape = {
        v(1.5f, 2, 255, 0, 0, 255),    v(22.3f, 5.7f, 0, 255, 0, 200),
        v(9.1f, 21.9f, 0, 0, 255, 90), v(4, 18.5f, 250, 240, 10, 140),
        v(20, 1.2f, 30, 60, 90, 255),  v(23.6f, 23.1f, 5, 5, 5, 30),
    };
    const std::vector<uint32_t> pixels = SpritePixels(shape, 24, 24);
    return HashBytes(pixels.data(), pixels.size() * 4, 0x5eed);
}

template <class T>
void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <class T>
bool Take(const unsigned char* data, size_t size, size_t& at, T& v) {
    if (size - at < sizeof v) return false;
    std::memcpy(&v, data + at, sizeof v);
    at += sizeof v;
    return true;
}

}  // namespace

std::vector<uint32_t> SpritePixels(const std::vector<SDL_Vertex>& vertices, int w, int h) {
    const RgbaImage picture = Rasterize(vertices, w, h);
    std::vector<uint32_t> argb(picture.pixels.size() / 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint8_t* p = &picture.pixels[i * 4];
        argb[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    return argb;
}

uint64_t SpriteKey(const std::vector<SDL_Vertex>& vertices, int w, int h) {
    const uint64_t size = (static_cast<uint64_t>(w) << 32) | static_cast<uint32_t>(h);
    return HashBytes(vertices.data(), vertices.size() * sizeof(SDL_Vertex), size);
}

SpriteStore::SpriteStore(std::filesystem::path file)
    : file_(std::move(file)), signature_(RasterSignature()) {
    Read();
}

void SpriteStore::Read() {
    MappedFile file(file_.c_str());
    const unsigned char* data = file.Data();
    const size_t size = file.Size();
    // Magic, signature, the pictures, and a fingerprint of all before it.
    if (size < sizeof MAGIC + 16 || std::memcmp(data, MAGIC, sizeof MAGIC) != 0) return;
    uint64_t check = 0;
    std::memcpy(&check, data + size - 8, 8);
    if (HashBytes(data, size - 8) != check) return;
    const size_t end = size - 8;
    size_t at = sizeof MAGIC;
    uint64_t signature = 0;
    if (!Take(data, end, at, signature) || signature != signature_) return;
    std::unordered_map<uint64_t, Picture> read;
    while (at < end) {
        uint64_t key = 0;
        uint32_t w = 0, h = 0;
        if (!Take(data, end, at, key) || !Take(data, end, at, w) || !Take(data, end, at, h)) return;
        const size_t bytes = size_t{w} * h * 4;
        if (w == 0 || h == 0 || bytes > MAX_BYTES || end - at < bytes) return;
        // Every picture starts at a multiple of four bytes from the page-aligned start.
        read[key] = {static_cast<int>(w),
                     static_cast<int>(h),
                     reinterpret_cast<const uint32_t*>(data + at),
                     {},
                     false};
        at += bytes;
    }
    pictures_ = std::move(read);
    read_ = std::move(file);
}

const uint32_t* SpriteStore::Find(uint64_t key, int w, int h) {
    auto it = pictures_.find(key);
    if (it == pictures_.end() || it->second.w != w || it->second.h != h) return nullptr;
    it->second.used = true;
    return it->second.pixels;
}

void SpriteStore::Add(uint64_t key, int w, int h, std::vector<uint32_t> pixels) {
    Picture& p = pictures_[key];
    p = {w, h, nullptr, std::move(pixels), true};
    p.pixels = p.drawn.data();
    added_ = true;
}

bool SpriteStore::Save(std::string& error) {
    if (!added_) return true;
    std::string out(MAGIC, sizeof MAGIC);
    Put(out, signature_);
    size_t bytes = 0;
    for (const bool used : {true, false}) {
        for (const auto& [key, p] : pictures_) {
            const size_t size = static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 4;
            if (p.used != used || bytes + size > MAX_BYTES) continue;
            bytes += size;
            Put(out, key);
            Put(out, static_cast<uint32_t>(p.w));
            Put(out, static_cast<uint32_t>(p.h));
            out.append(reinterpret_cast<const char*>(p.pixels), size);
        }
    }
    Put(out, HashBytes(out.data(), out.size()));

    std::filesystem::path temp = file_;
    temp += ".new";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        f.close();
        if (!f) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file_, ec);
    if (ec) {
        error = "cannot replace " + file_.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    added_ = false;
    return true;
}

}  // namespace mb
