#include "platform/store/encrypted_store.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <ctime>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/number_text.h"

namespace mb {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view PREFIX = "sb1:";
constexpr char TYPE_INT = 'i';
constexpr char TYPE_FLOAT = 'f';
constexpr char TYPE_STRING = 's';
constexpr char TYPE_DOUBLE = 'd';

void InitSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) Log("Encrypted store: libsodium could not start");
}

// What is sealed: the key name and the type in front of the value, so a value moved to another
// key or read as another type does not open.
std::string Plain(std::string_view key, char type, std::string_view value) {
    std::string plain;
    plain.reserve(key.size() + 2 + value.size());
    plain.append(key);
    plain.push_back('\0');
    plain.push_back(type);
    plain.append(value);
    return plain;
}

bool WriteNewKeyFile(const fs::path& file, const EncryptedStore::Key& key) {
    std::error_code ec;
    if (!file.parent_path().empty()) fs::create_directories(file.parent_path(), ec);
    const fs::path temp = file.string() + ".new";
    fs::remove(temp, ec);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written =
        ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (written) fs::rename(temp, file, ec);
    if (!written || ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::optional<EncryptedStore::Key> ReadKeyFile(const fs::path& file, bool& present) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    present = fd >= 0;
    if (fd < 0) return std::nullopt;
    EncryptedStore::Key key{};
    unsigned char extra = 0;
    const ssize_t got = ::read(fd, key.data(), key.size());
    const ssize_t more = ::read(fd, &extra, 1);
    ::close(fd);
    if (got != static_cast<ssize_t>(key.size()) || more != 0) return std::nullopt;
    return key;
}

void MoveKeyAside(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path target = file.string() + ".broken-" + stamp;
    for (int n = 2; fs::exists(target) && n < 1000; ++n) {
        target = file.string() + ".broken-" + stamp + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    Log("Encrypted store: the key file {} is damaged; moved to {}{}", file.string(),
        target.string(), ec ? " failed: " + ec.message() : "");
}

template <class T>
std::optional<T> Number(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return ParseNumberText<T>(*text);
}

}  // namespace

EncryptedStore::Key EncryptedStore::RandomKey() {
    InitSodium();
    Key key{};
    crypto_secretbox_keygen(key.data());
    return key;
}

EncryptedStore::Key EncryptedStore::LoadOrCreateKey(const fs::path& file) {
    InitSodium();
    bool present = false;
    if (std::optional<Key> key = ReadKeyFile(file, present)) return *key;
    if (present) MoveKeyAside(file);
    const Key key = RandomKey();
    if (!WriteNewKeyFile(file, key)) {
        Log("Encrypted store: cannot keep the key in {}; this run's values will not open later",
            file.string());
    }
    return key;
}

EncryptedStore::EncryptedStore(KeyValueStore& inner, const Key& key) : inner_(inner), key_(key) {
    InitSodium();
}

void EncryptedStore::Seal(std::string_view key, char type, std::string_view value) {
    const std::string plain = Plain(key, type, value);
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                   plain.size());
    unsigned char* nonce = box.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          key_.data());
    std::string text(sodium_base64_encoded_len(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);  // the terminating zero
    inner_.SetString(key, std::string(PREFIX) + text);
}

std::optional<std::string> EncryptedStore::Open(std::string_view key, char type) const {
    if (!inner_.HasKey(key)) return std::nullopt;
    const std::string stored = inner_.GetString(key, "");
    const auto fail = [&]() -> std::optional<std::string> {
        if (loggedKeys_.insert(std::string(key)).second) {
            Log("Encrypted store: the value of \"{}\" does not open; it counts as missing", key);
        }
        return std::nullopt;
    };
    if (!stored.starts_with(PREFIX)) return fail();
    const std::string_view text = std::string_view(stored).substr(PREFIX.size());
    std::vector<unsigned char> box(text.size());
    size_t length = 0;
    if (sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr, &length,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return fail();
    }
    const size_t sealed = length - crypto_secretbox_NONCEBYTES;
    std::string plain(sealed - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   box.data() + crypto_secretbox_NONCEBYTES, sealed, box.data(),
                                   key_.data()) != 0) {
        return fail();
    }
    const std::string head = Plain(key, type, "");
    if (!plain.starts_with(head)) {
        // Sealed for another key: a copied value. Another type of the same key is only a miss.
        if (!plain.starts_with(std::string(key) + '\0')) return fail();
        return std::nullopt;
    }
    return plain.substr(head.size());
}

int EncryptedStore::GetInt(std::string_view key, int defaultValue) const {
    return Number<int>(Open(key, TYPE_INT)).value_or(defaultValue);
}

float EncryptedStore::GetFloat(std::string_view key, float defaultValue) const {
    return Number<float>(Open(key, TYPE_FLOAT)).value_or(defaultValue);
}

double EncryptedStore::GetDouble(std::string_view key, double defaultValue) const {
    return Number<double>(Open(key, TYPE_DOUBLE)).value_or(defaultValue);
}

std::string EncryptedStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return Open(key, TYPE_STRING).value_or(std::string(defaultValue));
}

void EncryptedStore::SetInt(std::string_view key, int value) {
    Seal(key, TYPE_INT, std::to_string(value));
}

void EncryptedStore::SetFloat(std::string_view key, float value) {
    Seal(key, TYPE_FLOAT, FloatText(value));
}

void EncryptedStore::SetDouble(std::string_view key, double value) {
    Seal(key, TYPE_DOUBLE, FloatText(value));
}

void EncryptedStore::SetString(std::string_view key, std::string_view value) {
    Seal(key, TYPE_STRING, value);
}

bool EncryptedStore::HasKey(std::string_view key) const {
    for (char type : {TYPE_INT, TYPE_FLOAT, TYPE_STRING, TYPE_DOUBLE}) {
        if (Open(key, type)) return true;
    }
    return false;
}

}  // namespace mb
