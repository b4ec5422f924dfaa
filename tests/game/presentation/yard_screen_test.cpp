#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/menu_currency.h"
#include "game/storages/storage.h"
#include "game/storages/storage_models.h"
#include "game/storages/unlock_area.h"
#include "game/trade/item_sales_slot.h"
#include "game/trade/sales_area.h"
#include "toolkit/menu_manager/utils/safe_area.h"
#include "yard_screens.h"
#include "toolkit/sdk/drovane_custom_constants.h"

namespace {

using engine::Rect;
using engine::Vector3;
using StorageYard::ItemSalesSlot;
using StorageYard::Storage;
using StorageYard::StorageModels;
using StorageYard::UnlockArea;

// The shipped yard on one of the screens, with the banner up (it comes a few seconds into play and
// takes the bottom of the safe area for good).
class YardScreenTest : public sy_test::ShippedYardOnScreenTest {
protected:
    void SetUp() override {
        ShippedYardTest::SetUp();
        if (HasFatalFailure()) return;
        DrovaneTools::Menus::Utils::SafeArea::AdsHeightChanged(kBanner);
        Frames(150);  // the row drops in and settles
        storages = world->FindObjectsOfType<Storage>();
        slots = world->FindObjectsOfType<ItemSalesSlot>();
        ASSERT_EQ(storages.size(), 3u);
        ASSERT_EQ(slots.size(), 3u);
        player = world->FindObject("Player");
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        DrovaneTools::Menus::Utils::SafeArea::AdsHeightChanged(0);
        ShippedYardTest::TearDown();
    }

    static constexpr float kBanner = 168;  // resources/DrovaneConstants.json

    // Where the world may show what the player must see: inside the safe area, above the resting
    // joystick (which sits above the banner) and below the money counter.
    Rect ClearView() const {
        const Rect safe = engine::Screen::safeArea();
        const float top = Corners(*StorageYard::Menus::MenuCurrency::Instance()->sceneObject()->transform()->Find(
                                      "SafeArea/Counter"))
                              .yMin();
        const float bottom = Corners(*world->FindObject("Controls")->transform()->Find("Safe/Joystick/Skin/Ring")).yMax();
        return Rect::MinMaxRect(safe.xMin(), bottom, safe.xMax(), top);
    }
    static Rect Corners(const engine::Transform& t) {
        Vector3 c[4];
        t.sceneObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
    }

    // The player stands at `where` (its body moved there), and the camera has caught up.
    void StandAt(Vector3 where) {
        player->GetComponent<engine::Rigidbody>()->MovePosition(where);
        Frames(240);
    }

    // Every corner of a box on the ground, as the main camera shows it.
    std::vector<Vector3> Box(Vector3 centre, Vector3 size) const {
        std::vector<Vector3> out;
        for (float dx : {-0.5f, 0.5f})
            for (float dz : {-0.5f, 0.5f})
                for (float y : {0.0f, size.y})
                    out.push_back(engine::Camera::main()->WorldToScreenPoint(
                        centre + Vector3(dx * size.x, y, dz * size.z)));
        return out;
    }
    std::vector<Vector3> StorageBox(const Storage* s) const {
        const float w = StorageModels::kWidth;
        return Box(s->transform()->position(), {w, StorageModels::kHeight + 0.45f, w});
    }
    std::vector<Vector3> PadBox(const Storage* s) const {
        return Box(s->unlockArea->transform()->position(), {1.9f, 0.1f, 1.9f});
    }
    std::vector<Vector3> SlotBox(const ItemSalesSlot* s) const {
        return Box(s->transform()->position(), {1.5f, 1.2f, 1.5f});
    }

    void ExpectInView(const std::vector<Vector3>& corners, const std::string& what) const {
        const Rect view = ClearView();
        for (const Vector3& p : corners) {
            EXPECT_GT(p.z, 0.0f) << what;
            EXPECT_TRUE(p.x >= view.xMin() && p.x <= view.xMax() && p.y >= view.yMin() && p.y <= view.yMax())
                << what << " shows at (" << p.x << ", " << p.y << "), outside " << view;
        }
    }
    void ExpectWholeYardInView(const std::string& where) {
        for (size_t i = 0; i < storages.size(); ++i) {
            ExpectInView(StorageBox(storages[i]), where + ": storage " + std::to_string(i));
            ExpectInView(PadBox(storages[i]), where + ": pad " + std::to_string(i));
        }
        for (size_t i = 0; i < slots.size(); ++i)
            ExpectInView(SlotBox(slots[i]), where + ": slot " + std::to_string(i));
    }

    std::vector<Storage*> storages;
    std::vector<ItemSalesSlot*> slots;
    engine::SceneObject* player = nullptr;
};

// Where the player starts, and wherever it stands in the sales area, the camera shows the whole row,
// its pads and every slot, clear of the notch, the counter, the joystick and the banner.
TEST_P(YardScreenTest, TheWholeYardIsInViewAtTheStartAndWhileSelling) {
    ExpectWholeYardInView("at the start");
    for (const ItemSalesSlot* slot : slots) {
        StandAt(slot->transform()->position() + Vector3(0, 0, 1.2f));
        ExpectWholeYardInView("selling at x = " + std::to_string(slot->transform()->position().x));
    }
}

// Standing on a pad, the player sees the storage it buys and the slots it will carry to; on the
// middle pad, everything.
TEST_P(YardScreenTest, OnEveryPadItsStorageAndTheSlotsBeforeItAreInView) {
    for (const Storage* storage : storages) {
        const Vector3 pad = storage->unlockArea->transform()->position();
        StandAt(pad);
        const std::string where = "on the pad at x = " + std::to_string(pad.x);
        ExpectInView(StorageBox(storage), where + ": its storage");
        ExpectInView(PadBox(storage), where + ": its pad");
        for (const ItemSalesSlot* slot : slots)
            if (std::abs(slot->transform()->position().x - pad.x) < 4.5f)
                ExpectInView(SlotBox(slot), where + ": the slot at x = " + std::to_string(slot->transform()->position().x));
        if (std::abs(pad.x) < 0.1f) ExpectWholeYardInView(where);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, YardScreenTest, ::testing::ValuesIn(sy_test::kYardScreens),
                         sy_test::ScreenCaseName);

}  // namespace
