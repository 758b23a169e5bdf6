#pragma once

#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace velmora::test {

/// Records the warnings logged while it lives.
class WarningRecorder {
public:
    WarningRecorder()
        : _subscription(engine::Log::MessageLogged().Subscribe([this](engine::LogType type, const std::string& text) {
              if (type == engine::LogType::Warning) {
                  warnings.push_back(text);
              }
          })) {}

    /// The latest warning, or an empty text.
    std::string Last() const { return warnings.empty() ? std::string() : warnings.back(); }

    std::vector<std::string> warnings;

private:
    engine::Subscription _subscription;
};

} // namespace velmora::test
