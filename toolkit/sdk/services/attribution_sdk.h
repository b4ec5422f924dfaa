#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Drovane::Services {

// Receives the attribution service's conversion data (which campaign brought the player).
class IAttributionConversionListener {
public:
    virtual ~IAttributionConversionListener() = default;
    virtual void OnConversionDataSuccess(const std::map<std::string, std::string>& data) = 0;
    virtual void OnConversionDataFail(std::string_view error) = 0;
};

// The attribution service: named events with string parameters.
class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    // `key` is a secret: implementations never log or store it in clear. The listener is not owned;
    // it stays registered until RemoveListener.
    virtual void Init(std::string_view key, std::string_view appId,
                      IAttributionConversionListener* listener) = 0;
    virtual void RemoveListener(IAttributionConversionListener* listener) = 0;
    virtual void Start() = 0;
    virtual void SendEvent(std::string_view name, const std::map<std::string, std::string>& params) = 0;
};

}  // namespace Drovane::Services
