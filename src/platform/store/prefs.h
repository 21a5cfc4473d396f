// The game's settings store as an engine module: every scene reads and writes its keys here.
// It forwards to the SettingsStore file opened for the data folder (an in-memory store until then).
#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/store/settings_store.h"

namespace mb {

class Prefs : public EngineModule, public KeyValueStore {
  public:
    Prefs() : store_(SettingsStore::InMemory()) {}

    void Open(const std::filesystem::path& file) { store_ = SettingsStore::Open(file); }
    // Drops every write since the last Save and detaches from the file, as a killed process
    // would; later writes go nowhere.
    void Abandon() { store_ = SettingsStore::InMemory(); }
    SettingsStore& Store() { return *store_; }
    std::optional<std::string> ValueText(std::string_view key) const {
        return store_->ValueText(key);
    }

    int GetInt(std::string_view key, int defaultValue = 0) const override {
        return store_->GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override {
        return store_->GetFloat(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override {
        return store_->GetString(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override { store_->SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { store_->SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override {
        store_->SetString(key, value);
    }
    bool HasKey(std::string_view key) const override { return store_->HasKey(key); }
    void DeleteKey(std::string_view key) override { store_->DeleteKey(key); }
    void DeleteAll() override { store_->DeleteAll(); }
    bool Save() override { return store_->Save(); }
    void SaveInBackground() override { store_->SaveInBackground(); }

  private:
    std::unique_ptr<SettingsStore> store_;
};

}  // namespace mb
