/*
 * Exposes a block's text, rectangle and layout references to reflection and registers the type.
 */
#include "toolkit/tessel/minion.h"

#include "engine/data/object_template.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "toolkit/effects/size_animation.h"
#include "toolkit/tessel/input_field_agent.h"
#include "toolkit/tessel/nice_toggle.h"
#include "toolkit/tessel/settings.h"

#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "toolkit/tessel/agent.h"
#include "toolkit/tessel/tessel_gui.h"

namespace DrovaneTools::Tessel {

// `manager` and `agents` are left out because they belong to a running panel: TesselGUI::Refresh
// fills them each time it builds a block.
void Minion::Reflect(engine::TypeBuilder<Minion>& t) {
    t.Field("title", &Minion::title)
        .Field("titleLabel", &Minion::titleLabel)
        .Field("objectTitle", &Minion::objectTitle)
        .Field("objectLabel", &Minion::objectLabel)
        .Field("self", &Minion::self)
        .Field("fieldHolder", &Minion::fieldHolder)
        .Field("fieldLayout", &Minion::fieldLayout);
}

SY_REGISTER_TYPE(Minion);

}  // namespace DrovaneTools::Tessel
