/*
 * Fills the update notice with the two versions and registers the menu type with its reflected
 * text field.
 */
#include "toolkit/core/app_version/menu_update_required.h"

namespace DrovaneTools {

void MenuUpdateRequired::SetVersions(const std::string& version, const std::string& minimum) {
    if (!versionText) return;
    const std::string text = "This is version " + version + ". Version " + minimum + " or later is needed.";
    // AppVersion calls this on every update, so unchanged text is not set again.
    if (versionText->text != text) versionText->SetText(text);
}

void MenuUpdateRequired::Reflect(engine::TypeBuilder<MenuUpdateRequired>& t) {
    t.Base<Menus::Menu>().Field("versionText", &MenuUpdateRequired::versionText);
}

}  // namespace DrovaneTools

SY_REGISTER_TYPE(DrovaneTools::MenuUpdateRequired);
