/*
 * Builds a small playable yard where currencies are earned by pickups and buttons and spent on
 * buttons and a chest. The builder loads its assets first and gives up before creating anything if
 * one is missing. It then makes the bank, the component that holds the scene's references, the 3D
 * set, the pickups, the menu and the buttons, in that order, because later steps use pointers made
 * by earlier ones. At run time a button press calls a handler on that component, which plays the
 * button's animation, asks the bank to gain or spend, and writes the outcome to the status line.
 */
#include "examples/bank/bank_example.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "examples/bank/bank_example_collector.h"
#include "examples/bank/bank_example_shape.h"
#include "examples/example_scene.h"
#include "examples/example_ui.h"
#include "toolkit/bank/bank_menu.h"
#include "toolkit/bank/currency_collectible.h"
#include "toolkit/effects/collectible.h"
#include "toolkit/effects/light_ray_move.h"
#include "toolkit/menu_manager/menu_manager.h"
#include "toolkit/touch_input/touch_input_handler.h"
#include "toolkit/touch_input/touch_manager_settings.h"

namespace DrovaneTools::Examples {

using namespace engine;

// The materials vector is not registered here; it is filled while the scene is being built.
void BankExample::Reflect(TypeBuilder<BankExample>& t) {
    t.Field("coins", &BankExample::coins)
        .Field("gems", &BankExample::gems)
        .Field("keys", &BankExample::keys)
        .Field("status", &BankExample::status)
        .Field("chest", &BankExample::chest)
        .Field("collector", &BankExample::collector);
}

// Takes what follows the last slash: in "BankExample/Keys" the slash is at index 11, so the name
// starts at 12 and gives "Keys". Without a slash, rfind returns npos, adding 1 wraps to 0, and the
// whole name is kept. A null currency gives an empty string.
std::string BankExample::Label(const Bank::CurrencyData* currency, int amount) {
    if (!currency) return {};
    // The asset's name without its folder ("BankExample/Keys"), one of it in the singular.
    std::string name = currency->GetName().substr(currency->GetName().rfind('/') + 1);
    // Amounts of 1 and -1 turn "Keys" into "Key", while 0 keeps the plural. The size test stops a
    // name that is just "s" from becoming empty.
    if ((amount == 1 || amount == -1) && name.size() > 1 && name.back() == 's') name.pop_back();
    return name;
}

// Without a status text the message is dropped, so the handlers can call this unconditionally.
void BankExample::Say(std::string line) {
    if (Text* text = status.Get()) text->SetText(std::move(line));
}

void BankExample::GainButton(Bank::CurrencyData* currency, int amount, Effects::SizeAnimation* button) {
    if (!currency) return;
    // The preset is picked by name, so the string must match one of the presets the builder puts
    // on the button. It plays before the bank is asked, so a press gets a response even when the
    // gain fails.
    if (button) button->Play(std::string_view("BankExample/Pop"));
    // The chest's position goes along with the gain, or the world origin if the chest reference is
    // empty. The returned flag decides which message is shown.
    const bool saved = Bank::Bank::Gain(currency, amount, chest ? chest->position() : Vector3::zero);
    Say(saved ? "+" + std::to_string(amount) + " " + Label(currency, amount)
              : "could not save the bank: nothing gained");
}

void BankExample::SpendButton(Bank::CurrencyData* currency, int amount, Effects::SizeAnimation* button) {
    if (!currency) return;
    if (button) button->Play(std::string_view("BankExample/Squash"));
    if (!Bank::Bank::TryBuyPrice({currency, amount})) {
        // Passing 0 forces the plural, so the refusal reads "not enough Coins" whatever the amount
        // was.
        Say("not enough " + Label(currency, 0));
        return;
    }
    Say("-" + std::to_string(amount) + " " + Label(currency, amount));
}

void BankExample::BuyChest(Effects::SizeAnimation* button) {
    if (button) button->Play(std::string_view("BankExample/Squash"));
    // Both prices go to the bank in one call. Two separate purchases could take the coins and then
    // fail on the key.
    const std::vector<Bank::Bank::Price> price{{coins.Get(), kChestCoins}, {keys.Get(), kChestKeys}};
    if (!Bank::Bank::TryBuyPrices(price)) {
        Say("the chest costs " + std::to_string(kChestCoins) + " coins and a key");
        return;
    }
    Say("chest opened: three gems jump out");
    // 1.2 above the chest's origin is the top of its lid, so the gems start there and not inside
    // the box.
    const Vector3 from = chest ? chest->position() + Vector3(0, 1.2f, 0) : Vector3::zero;
    for (int i = 0; i < 3; ++i) {
        const Vector3 to = collector ? collector->position() : Vector3::zero;
        // A gem is credited in the callback, not at the press, so the balance follows the
        // animation. The lambda holds its own copy of the reference and checks it again, since it
        // may run after this function has returned.
        Bank::Bank::CurrencyJumpAnimation(gems.Get(), from, to, [g = gems] {
            if (Bank::CurrencyData* c = g.Get()) Bank::Bank::Gain(c, 1, Vector3::zero);
        });
    }
}

namespace {

// The component owns the material, and callers get a plain pointer. Because the vector stores
// unique_ptrs, its growth moves the owners but not the materials, so earlier pointers stay valid.
Material* NewMaterial(BankExample& owner, const char* name, Color color) {
    owner.materials.push_back(std::make_unique<Material>(name, color));
    return owner.materials.back().get();
}

// Position and size are local to the parent, or world values when parent is null. Each call makes
// its own material, even for blocks of the same colour, so changing one block's material leaves
// the others alone.
MeshRenderer* Block(BankExample& owner, const char* name, Transform* parent, Vector3 at, Vector3 size,
                    Color color) {
    SceneObject* o = CreatePrimitive(PrimitiveType::Cube, name);
    if (parent) o->transform()->SetParent(parent, false);
    o->transform()->SetLocalPosition(at);
    o->transform()->SetLocalScale(size);
    auto* renderer = o->GetComponent<MeshRenderer>();
    renderer->SetSharedMaterial(NewMaterial(owner, name, color));
    return renderer;
}

RectTransform* Rectangle(World& world, const char* name, Transform* parent) {
    return world.CreateObject(name, parent)->AddComponent<RectTransform>();
}

// A rounded button with a label whose presses play the size animation's presets (about its centre).
Effects::SizeAnimation* AddButton(World& world, Transform* parent, const std::string& label, Rect at,
                                  float unit, Color color,
                                  const std::vector<Ref<Effects::SizeAnimationPreset>>& presets) {
    // The Examples:: prefix is needed: a bare AddButton would find this file's own helper first,
    // which takes different arguments. The shared helper makes the button, and this one adds the
    // animation to it.
    Button* button = Examples::AddButton(world, parent, label, at,
                                         {.color = color, .cornerRadius = 14 * unit, .fontSize = 19 * unit,
                                          .pivot = {0.5f, 0.5f}});
    auto* anim = button->sceneObject()->AddComponent<Effects::SizeAnimation>();
    anim->presets = presets;
    return anim;
}

template <class T>
T* LoadOrNull(const char* name) {
    return Assets::Load<T>(name);
}

bool BuildBankExample(World& world) {
    auto* coins = LoadOrNull<Bank::CurrencyData>("BankExample/Coins");
    auto* gems = LoadOrNull<Bank::CurrencyData>("BankExample/Gems");
    auto* keys = LoadOrNull<Bank::CurrencyData>("BankExample/Keys");
    auto* pop = LoadOrNull<Effects::SizeAnimationPreset>("BankExample/Pop");
    auto* squash = LoadOrNull<Effects::SizeAnimationPreset>("BankExample/Squash");
    auto* breathe = LoadOrNull<Effects::SizeAnimationPreset>("BankExample/Breathe");
    auto* touch = LoadOrNull<TouchInput::TouchManagerSettings>("BankExample/TouchSettings");
    ObjectTemplate* entry = Assets::LoadTemplate("BankExample/BankEntry");
    ObjectTemplate* controls = Assets::LoadTemplate("BankExample/Controls");
    // All nine assets are tested before any object is created, so a failed load returns false
    // without leaving half a scene behind.
    if (!coins || !gems || !keys || !pop || !squash || !breathe || !touch || !entry || !controls) {
        Log::Error(
            "BankExample: its assets under data/BankExample/ or templates/BankExample/ are missing "
            "or broken");
        return false;
    }

    // The bank first: the pickups made below must find their currencies in it.
    {
        // The inner braces end this scope before the next one opens, so the bank is not built in
        // the same scope as the objects that rely on it.
        World::ConstructionScope bankScope(world);
        world.CreateObject("Bank")->AddComponent<Bank::Bank>()->items = {coins, gems, keys};
    }

    World::ConstructionScope scope(world);
    SceneObject* root = world.CreateObject("Bank Example");
    // Created early because the Block calls below store their materials in it and the button
    // listeners capture it.
    auto* example = root->AddComponent<BankExample>();
    example->coins = coins;
    example->gems = gems;
    example->keys = keys;

    SceneObject* camObject = world.CreateObject("Camera");
    camObject->transform()->SetPosition({0, 9.5f, -8.5f});
    camObject->transform()->LookAt({0, 0, 3.4f});
    auto* camera = camObject->AddComponent<Camera>();
    camera->backgroundColor = Color(0.52f, 0.72f, 0.9f, 1);
    SceneObject* sun = world.CreateObject("Sun");
    sun->transform()->SetEulerAngles({55.0f, -25.0f, 0.0f});
    sun->AddComponent<Light>();

    // The yard: a floor with a low fence round it and the chest at the back.
    Block(*example, "Ground", nullptr, {0, -0.05f, 0}, {10, 0.1f, 10}, Color(0.56f, 0.64f, 0.47f));
    const Color fence(0.85f, 0.78f, 0.62f);
    // The floor's top is at y = 0, and a 0.4 high fence centred at 0.2 stands exactly on it. The
    // side towards the camera has no fence.
    Block(*example, "Fence N", nullptr, {0, 0.2f, 5}, {10, 0.4f, 0.15f}, fence);
    Block(*example, "Fence W", nullptr, {-5, 0.2f, 0}, {0.15f, 0.4f, 10}, fence);
    Block(*example, "Fence E", nullptr, {5, 0.2f, 0}, {0.15f, 0.4f, 10}, fence);

    SceneObject* chest = world.CreateObject("Chest");
    chest->transform()->SetPosition({0, 0, 3.4f});
    example->chest = chest->transform();
    // The box spans y 0 to 0.9 and the lid 0.9 to 1.2, so they meet without a gap. Changing either
    // height means moving the lid, the lock and the gems' starting point in BuyChest.
    MeshRenderer* box = Block(*example, "Chest Box", chest->transform(), {0, 0.45f, 0}, {2.0f, 0.9f, 1.2f},
                              Color(0.55f, 0.33f, 0.16f));
    MeshRenderer* lid = Block(*example, "Chest Lid", chest->transform(), {0, 1.05f, 0}, {2.1f, 0.3f, 1.3f},
                              Color(0.62f, 0.38f, 0.18f));
    Block(*example, "Chest Lock", chest->transform(), {0, 0.8f, -0.62f}, {0.25f, 0.3f, 0.06f},
          Color(0.95f, 0.78f, 0.25f));
    auto* ray = chest->AddComponent<Effects::LightRayMove>();
    // The light ray gets the box and the lid; the lock is left out.
    ray->lightrayMats = {box, lid};
    // A slow sweep with a short pause: the band is on the chest most of the time.
    ray->moveDuration = 2.5f;
    ray->waitDuration = 0.6f;

    // The collector, driven by the joystick at the bottom of the screen.
    SceneObject* player = world.CreateObject("Collector");
    player->transform()->SetPosition({0, 0, -0.9f});
    auto* look = player->AddComponent<BankExampleShape>();
    look->shape = BankExampleShape::Kind::Capsule;
    look->color = Color(0.95f, 0.45f, 0.3f);
    look->size = {0.6f, 0.6f, 0.6f};
    auto* collectorComponent = player->AddComponent<BankExampleCollector>();
    collectorComponent->AddBody(0.3f);
    example->collector = player->transform();

    SceneObject* touchObject = world.CreateObject("Touch Input");
    auto* handler = touchObject->AddComponent<TouchInput::TouchInputHandler>();
    handler->Settings = touch;
    handler->autoEnabledOnStart = true;
    SceneObject* controlsObject = controls->Instantiate();
    // If the template gives no object or has no joystick in it, the pointer is null and the build
    // still goes on.
    collectorComponent->joystick =
        controlsObject ? controlsObject->GetComponentInChildren<VirtualJoysticks::VirtualJoystick>()
                       : nullptr;

    // Pickups: flying ones made by the bank, and placed ones that pay the moment they are touched.
    Bank::CurrencyData* kinds[] = {coins, gems, keys};
    // Runs parallel to kinds: 5 for coins, 1 for gems and 1 for keys.
    const int amounts[] = {5, 1, 1};
    // Nine steps of 40 degrees close a full circle. i % 3 picks both the currency and the radius,
    // so coins lie at 2.4, gems at 3.3 and keys at 4.2. For i = 4, a gem at 160 degrees lands near
    // x 1.13, z -3.50. The farthest key reaches z -4.35, still on the floor, which ends at -5.
    for (int i = 0; i < 9; ++i) {
        const float a = static_cast<float>(i) * 40.0f * Mathf::Deg2Rad;
        const float r = 2.4f + 0.9f * static_cast<float>(i % 3);
        Bank::Bank::CreateCollectibleCurrency(kinds[i % 3], amounts[i % 3],
                                              {Mathf::Sin(a) * r, 0.35f, Mathf::Cos(a) * r - 0.4f});
    }
    // The third spot has the same x and z as the collector's starting point.
    for (const Vector3 at :
         {Vector3(-3.6f, 0.3f, -3.4f), Vector3(3.6f, 0.3f, -3.4f), Vector3(0, 0.3f, -0.9f)}) {
        SceneObject* o = world.CreateObject("Placed pickup");
        o->transform()->SetPosition(at);
        auto* placed = o->AddComponent<Bank::CurrencyCollectible>();
        placed->currency = coins;
        placed->amount = 2;
    }

    // The menus: the bank menu with a counter per currency, at the top left.
    SceneObject* menus = world.CreateObject("Menus");
    SceneObject* menuObject = world.CreateObject("Bank Menu", menus->transform());
    // Lower than the 20 of the button canvas, so the buttons draw over the menu where they
    // overlap.
    menuObject->AddComponent<Canvas>()->sortingOrder = 10;
    auto* menu = menuObject->AddComponent<Menus::BankMenu>();
    menu->basics.ShowAtStart = true;
    // Sizes below are pixels times unit, the smaller of the two screen ratios: 1080 x 1920 gives
    // 2, and 1080 x 2400 also gives 2, because the width limits it.
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Laid out for a 540 x 960 screen; a taller one does not widen the text past the screen.
    const float unit = std::min(h / 960.0f, w / 540.0f);
    const Rect safe = Screen::safeArea();
    // Room for every currency's entry (the template's 64 px each), so that none lies under the
    // buttons when it shows.
    const float spacing = 8 * unit;
    // Entry heights are fixed pixels while the gaps scale: 192 + 16 = 208 at unit 1, but 192 + 32
    // = 224 at unit 2.
    const float countersHeight = 3 * BankExample::kEntryHeight + 2 * spacing;
    RectTransform* holder = Rectangle(world, "Entries", menuObject->transform());
    holder->SetAnchors({0, 0}, {0, 0});
    // With the pivot at the top left, the position below names that corner, and the column hangs
    // down from the safe area's top edge.
    holder->SetPivot({0, 1});
    holder->SetSizeDelta({300 * unit, countersHeight});
    holder->SetAnchoredPosition({14 * unit, safe.y + safe.height - 14 * unit});
    auto* column = holder->sceneObject()->AddComponent<VerticalLayoutGroup>();
    column->spacing = spacing;
    // The layout places the entries but leaves their size alone, which keeps the 64 pixel height
    // that countersHeight counts on.
    column->childControlWidth = false;
    column->childControlHeight = false;
    menu->holder = holder->transform();
    menu->entryTemplate = entry;
    menus->AddComponent<Menus::MenuManager>();

    // Buttons under the counters, clear of the joystick's part of the screen, and a line that says
    // what happened.
    const std::vector<Ref<Effects::SizeAnimationPreset>> presets{pop, squash, breathe};
    const float margin = 12 * unit, gap = 8 * unit, bh = 56 * unit;
    // Three columns share what two margins and two gaps leave: at width 540 and unit 1, (540 - 24
    // - 16) / 3 is about 166.7.
    const float bw = (w - 2 * margin - 2 * gap) / 3.0f;
    // Under the counters: the top margin, the entries and a gap.
    const float base = safe.y + safe.height - (14 * unit + countersHeight + margin + 2 * bh + gap);

    SceneObject* canvasObject = world.CreateObject("Buttons");
    canvasObject->AddComponent<Canvas>()->sortingOrder = 20;
    Transform* panel = canvasObject->transform();
    RectTransform* line = Rectangle(world, "Status", panel);
    line->SetAnchors({0, 0}, {0, 0});
    line->SetPivot({0, 0});
    line->SetSizeDelta({w - 24 * unit, 40 * unit});
    line->SetAnchoredPosition({12 * unit, base - 4 * unit - 40 * unit});
    auto* status = line->sceneObject()->AddComponent<Text>();
    status->fontSize = 20 * unit;
    status->bold = true;
    status->alignment = TextAnchor::MiddleCenter;
    status->color = Color::white;
    // Keeps the text from catching taps.
    status->raycastTarget = false;
    status->SetText("walk into the pickups; tap to gain and spend");
    example->status = status;

    // Row 0 is the lower row, since y grows upwards. With base 606, row 1 starts at 670 and ends
    // at 726, 12 below the counters' bottom edge at 738.
    auto cell = [&](int col, int row) {
        return Rect{margin + static_cast<float>(col) * (bw + gap),
                    base + static_cast<float>(row) * (bh + gap), bw, bh};
    };
    const Color gain(0.2f, 0.62f, 0.35f, 0.95f), spend(0.78f, 0.3f, 0.25f, 0.95f),
        buy(0.86f, 0.62f, 0.16f, 0.95f);
    struct Row {
        Bank::CurrencyData* currency;
        int gainAmount, spendAmount;
    };
    const Row rows[] = {{coins, 5, 3}, {gems, 1, 1}, {keys, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        Bank::CurrencyData* c = rows[i].currency;
        Effects::SizeAnimation* plus =
            AddButton(world, panel,
                      "+" + std::to_string(rows[i].gainAmount) + " " + BankExample::Label(c, rows[i].gainAmount),
                      cell(i, 1), unit, gain, presets);
        // The currency, amount and animation are captured by value because these locals end with
        // the loop pass, long before a press.
        plus->sceneObject()->GetComponent<Button>()->onClick.AddListener(
            [example, c, amount = rows[i].gainAmount, plus] { example->GainButton(c, amount, plus); });
        // Keys get no spend button; their lower cell is left for the chest button, and the chest
        // is where keys are spent.
        if (i == 2) continue;
        Effects::SizeAnimation* minus =
            AddButton(world, panel,
                      "-" + std::to_string(rows[i].spendAmount) + " " + BankExample::Label(c, rows[i].spendAmount),
                      cell(i, 0), unit, spend, presets);
        minus->sceneObject()->GetComponent<Button>()->onClick.AddListener(
            [example, c, amount = rows[i].spendAmount, minus] { example->SpendButton(c, amount, minus); });
    }
    Effects::SizeAnimation* chestButton =
        AddButton(world, panel, "Open chest", cell(2, 0), unit, buy, presets);
    chestButton->current = breathe;  // breathes until pressed: the thing to try
    chestButton->playOnCreate = true;
    chestButton->sceneObject()->GetComponent<Button>()->onClick.AddListener([example, chestButton] {
        // Cleared before BuyChest plays its own preset on the same component, so the idle one is
        // no longer the current choice.
        chestButton->current.Reset();
        example->BuyChest(chestButton);
    });
    return true;
}

}  // namespace

}  // namespace DrovaneTools::Examples

SY_REGISTER_TYPE(DrovaneTools::Examples::BankExample);

// The builder sits in an unnamed namespace, so its address can be taken by this qualified name
// only within this source file; the registration has to stay here.
SY_EXAMPLE_SCENE(
    "BankExample",
    "three currencies in the bank menu, pickups for a joystick collector, a light ray on a chest",
    &DrovaneTools::Examples::BuildBankExample);
