#pragma once

#include <functional>

namespace Drovane::Services {

// The social service: start-up and app activation.
class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    // The completion runs once the service has tried to start; ask IsInitialized whether it did.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace Drovane::Services
