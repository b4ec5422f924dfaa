/*
 * Keeps each element's record text in a list searched by guid; SetData overwrites a match in
 * place, so it never adds a second entry for a guid.
 */
#include "toolkit/core/design_patterns/datastores/store_save.h"

namespace DrovaneTools::Core::DesignPatterns::Datastores {

std::string StoreSave::GetData(const std::string& guid) const {
    for (const Data& d : datas)
        if (d.guid == guid) return d.value;
    // A missing record and a stored empty one look the same to the caller.
    return {};
}

void StoreSave::SetData(const std::string& guid, const std::string& data) {
    for (Data& d : datas)
        if (d.guid == guid) {
            d.value = data;
            return;
        }
    datas.push_back({guid, data});
}

}  // namespace DrovaneTools::Core::DesignPatterns::Datastores

SY_REGISTER_TYPE(DrovaneTools::Core::DesignPatterns::Datastores::StoreSave);
