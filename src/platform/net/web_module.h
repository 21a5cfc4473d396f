// The game's web client as an engine module: answers arrive at the start of a later frame.
#pragma once

#include <memory>

#include "platform/engine/engine.h"
#include "platform/net/web_client.h"

namespace mb {

class Web : public EngineModule {
  public:
    // Until the app installs a real client, requests are recorded and answered with an error.
    Web() : client_(std::make_unique<RecordingWebClient>(WebLimits{})) {}
    void Use(std::unique_ptr<WebClient> client) { client_ = std::move(client); }
    WebClient& Client() { return *client_; }
    void SampleInput() override { client_->Poll(); }

  private:
    std::unique_ptr<WebClient> client_;
};

}  // namespace mb
