// A key/value store that enciphers every value it keeps in another store (libsodium secretbox,
// XSalsa20-Poly1305) under a per-install random key kept in a file of its own (mode 0600). Each
// value is sealed together with its key name and type, so a value that was damaged, copied from
// another key or written under another install's key fails to open: it reads as missing (the
// caller's default), is logged once per key, and is never a crash.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/store/settings_store.h"

namespace mb {

class EncryptedStore final : public KeyValueStore {
  public:
    static constexpr size_t KEY_SIZE = 32;
    using Key = std::array<unsigned char, KEY_SIZE>;

    // The key kept in `file`, created with fresh random bytes (mode 0600) when there is none. A
    // key file of the wrong size is moved aside to "<name>.broken-YYYYMMDD-HHMMSS", never deleted,
    // and a new key made; a key that cannot be written is used for this run only. Logged.
    static Key LoadOrCreateKey(const std::filesystem::path& file);
    // Fresh random bytes, for a run without a data folder.
    static Key RandomKey();

    EncryptedStore(KeyValueStore& inner, const Key& key);

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    double GetDouble(std::string_view key, double defaultValue = 0.0) const;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetDouble(std::string_view key, double value);
    // True when the key holds a value that opens (of any type).
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
    // Clears the whole inner store, as the store's own DeleteAll does.
    void DeleteAll() override { inner_.DeleteAll(); }
    bool Save() override { return inner_.Save(); }
    void SaveInBackground() override { inner_.SaveInBackground(); }

  private:
    // The opened value of `key` if it was written with `type`.
    std::optional<std::string> Open(std::string_view key, char type) const;
    void Seal(std::string_view key, char type, std::string_view value);

    KeyValueStore& inner_;
    Key key_;
    mutable std::set<std::string, std::less<>> loggedKeys_;
};

}  // namespace mb
