#pragma once

#include <string>
#include <vector>

#include "toolkit/core/save/save_data.h"

namespace DrovaneTools::Core::DesignPatterns::Datastores {

// The saved state of a store's elements: each element's record as JSON text under its guid.
class StoreSave : public Save::SaveData<StoreSave> {
public:
    struct Data {
        std::string guid;
        std::string value;  // empty: none
        static void Reflect(engine::TypeBuilder<Data>& t) {
            t.Field("guid", &Data::guid).Field("value", &Data::value);
        }
    };
    std::vector<Data> datas;

    // The text under guid, or "" when there is none.
    std::string GetData(const std::string& guid) const;
    void SetData(const std::string& guid, const std::string& data);

    static void Reflect(engine::TypeBuilder<StoreSave>& t) { t.Field("datas", &StoreSave::datas); }
};

}  // namespace DrovaneTools::Core::DesignPatterns::Datastores
