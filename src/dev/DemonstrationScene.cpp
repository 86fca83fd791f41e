/*
 * Builds a scene that shows the engine's lights, materials, physics and UI side by side. Register
 * hands the world a builder that runs BuildWorld for the 3D part, which ends with the paintable
 * wall and the walker, and then BuildCanvas for the UI. Shape, Lit, Widget and Text are the small
 * factories both parts are put together from. The button and DemoPanel are joined by a handler
 * name rather than a pointer: the panel exposes it in Awake and the button's click list asks for
 * it on the canvas object.
 */
#include "dev/DemonstrationScene.h"

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/CollisionMesh.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/Ui.h"
#include "props/DI_Controller.h"
#include "props/Paint.h"

namespace dev {

namespace {

using engine::GameObject;
using engine::PrimitiveShape;
using engine::Shading;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using engine::World;

// Turns its object about the world's vertical axis, so a tilted object would still spin upright.
// The step is scaled by the frame's time, which keeps the speed the same at any frame rate: at 30
// degrees per second a full turn takes 12 seconds.
class Turntable : public engine::Component {
public:
    float degreesPerSecond = 30.0f;
    void Update() override {
        transform().Rotate(engine::math::kUp, degreesPerSecond * world().time().deltaTime(),
                           engine::Space::World);
    }
};

// Counts the button's presses and shows the count; the button turns green once pressed.
class DemoPanel : public engine::Component {
public:
    // Both references are filled in by BuildCanvas after the component is added. OnDemoPress
    // checks each before use, so a press still counts when either is unset.
    engine::Ref<engine::Label> counter;
    engine::Ref<engine::Image> buttonImage;
    int presses = 0;

    void Awake() override {
        // The name must equal the one the button's onClick entry carries; both take it from
        // kButtonHandler so that they cannot drift apart.
        Expose(std::string(DemonstrationScene::kButtonHandler), [this] { OnDemoPress(); });
    }
    void OnDemoPress() {
        ++presses;
        // The first press reads "Pressed 1 time", the second "Pressed 2 times".
        if (auto* label = counter.Get())
            label->SetText("Pressed " + std::to_string(presses) +
                           (presses == 1 ? " time" : " times"));
        if (auto* image = buttonImage.Get()) image->color = {0.15f, 0.7f, 0.25f, 1.0f};
    }
};

// Each call makes a new material, so objects share a look only when the caller passes the same
// pointer to several of them. The shading is lit by default, but the glass asks for Transparent.
std::shared_ptr<engine::Material> Lit(const char* name, Vec4 color,
                                      Shading shading = Shading::Lit) {
    auto m = std::make_shared<engine::Material>(name, shading);
    m->SetColor(color);
    return m;
}

// Makes a drawn object and adds no collider; callers that need one, such as the wall, add it to
// the returned object. A spin of zero leaves the Turntable off altogether instead of adding one
// that stands still.
GameObject* Shape(World& w, const char* name, PrimitiveShape shape, Vec3 position, Vec3 scale,
                  std::shared_ptr<engine::Material> material, float spin = 0.0f) {
    GameObject* go = w.CreateObject(name);
    go->transform().SetPosition(position);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetShape(shape);
    r->SetSharedMaterial(std::move(material));
    if (spin != 0.0f) go->AddComponent<Turntable>()->degreesPerSecond = spin;
    return go;
}

// A checker of two colours, 8 by 8 squares.
std::shared_ptr<engine::Texture2D> Checker(Vec4 a, Vec4 b) {
    auto t = std::make_shared<engine::Texture2D>(64, 64);
    // Integer division gives the square a pixel is in, and the parity of the two indices picks the
    // colour. Pixel (8, 0) is in square (1, 0), an odd sum, and gets b; pixel (8, 8) is in (1, 1),
    // an even sum, and gets a.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            t->SetPixel(x, y, ((x / 8 + y / 8) % 2 == 0) ? a : b);
    // Point filtering keeps the edges of the squares hard when the small texture is magnified.
    // Apply comes last, once all the pixels are written.
    t->filterMode = engine::FilterMode::Point;
    t->Apply();
    return t;
}

// A plastered wall on the left that the pointer paints white (the ray finds its mesh collider
// and the texel under the hit), and a walker on the floor the move stick and "Jump" drive.
void BuildPlayground(World& w) {
    // A collider with no renderer: what is seen is the "floor" plane from BuildWorld at y = 0, and
    // this box has its top at that same height. Moving one without the other would make the walker
    // float or sink.
    GameObject* ground = w.CreateObject("ground");
    ground->transform().SetPosition({0, -0.5f, 10});
    ground->AddComponent<engine::BoxCollider>()->SetSize({120, 1, 120});

    auto plaster = std::make_shared<engine::Texture2D>(48, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) {
            // Draws a running brick bond. Every fifth row is a horizontal joint, and upright
            // joints come every 8 pixels, shifted by 4 in every other course: in row 1 they fall
            // at x = 0, 8, 16, and in row 6, where y / 5 % 2 is 1, at x = 4, 12, 20.
            const bool joint = y % 5 == 0 || (x + (y / 5 % 2) * 4) % 8 == 0;
            plaster->SetPixel(x, y,
                              joint ? Vec4{0.45f, 0.4f, 0.36f, 1} : Vec4{0.7f, 0.5f, 0.4f, 1});
        }
    plaster->filterMode = engine::FilterMode::Point;
    plaster->Apply();
    auto wallLook = Lit("paintable wall", {1, 1, 1, 1});
    wallLook->mainTexture = plaster;
    GameObject* wall = Shape(w, "paintable wall", PrimitiveShape::Quad, {-6.0f, 1.6f, 14},
                             {3.6f, 3.0f, 1}, wallLook);
    // The collision surface is taken from the same quad shape that is drawn, with its texture
    // coordinates, so that a hit point leads to the texel seen there. Without the uvs there would
    // be nothing to map a hit to the texture.
    const std::shared_ptr<engine::Mesh> quad = engine::Mesh::Create(PrimitiveShape::Quad);
    auto surface = std::make_shared<engine::CollisionMesh>();
    surface->vertices = quad->positions;
    surface->indices = quad->indices;
    surface->uvs = quad->uvs;
    wall->AddComponent<engine::MeshCollider>()->SetMesh(std::move(surface));
    wall->AddComponent<props::Paint>();

    GameObject* walker = Shape(w, "walker", PrimitiveShape::Capsule, {-5.2f, 1.0f, 8},
                               {0.8f, 1.0f, 0.8f}, Lit("walker", {0.9f, 0.35f, 0.6f, 1}));
    auto* controller = walker->AddComponent<engine::CharacterController>();
    // The height of 2 and radius of 0.4 follow the drawn capsule, which is 0.8 wide. Its centre is
    // at y = 1, so the feet start on the ground.
    controller->SetHeight(2.0f);
    controller->SetRadius(0.4f);
    walker->AddComponent<props::DI_Controller>();
}

void BuildWorld(World& w) {
    // A reference into the world's render system, so the assignments below take effect without
    // being handed back.
    engine::RenderSettings& settings = engine::RenderSystem::Of(w).settings();
    settings.skybox =
        engine::Material::Sky("day", {0.20f, 0.42f, 0.78f, 1}, {0.72f, 0.83f, 0.93f, 1},
                              {0.42f, 0.44f, 0.44f, 1}, {1.0f, 0.95f, 0.8f, 1});
    settings.fog = true;
    // The same colour as the second one given to the sky, so that far objects fade into the
    // backdrop instead of standing out against it.
    settings.fogColor = {0.72f, 0.83f, 0.93f, 1};
    settings.fogDensity = 0.02f;
    settings.ambientLight = {0.33f, 0.35f, 0.39f, 1};

    GameObject* camera = w.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0, 2.2f, 0});
    camera->transform().SetRotation(engine::math::Euler(10, 0, 0));
    camera->AddComponent<engine::Camera>();

    GameObject* sun = w.CreateObject("sun");
    // The vector is the way the light travels: down, to the left and away from the camera.
    // LookRotation turns it into the rotation a directional light needs.
    sun->transform().SetRotation(
        engine::math::LookRotation(glm::normalize(Vec3{-0.4f, -0.8f, 0.45f})));
    auto* sunLight = sun->AddComponent<engine::Light>();
    sunLight->type = engine::LightType::Directional;
    sunLight->color = {1.0f, 0.96f, 0.88f, 1};
    GameObject* lamp = w.CreateObject("lamp");
    lamp->transform().SetPosition({0.5f, 2.5f, 6.5f});
    auto* lampLight = lamp->AddComponent<engine::Light>();
    lampLight->color = {1.0f, 0.6f, 0.3f, 1};
    lampLight->range = 6.0f;
    lampLight->intensity = 1.2f;
    GameObject* spot = w.CreateObject("spot");
    spot->transform().SetPosition({4.8f, 4.0f, 11.0f});
    // A pitch of 90 degrees points the spot straight down; it hangs at the x and z of the drum
    // below, so the drum stands in its light.
    spot->transform().SetRotation(engine::math::Euler(90, 0, 0));
    auto* spotLight = spot->AddComponent<engine::Light>();
    spotLight->type = engine::LightType::Spot;
    spotLight->color = {0.5f, 0.7f, 1.0f, 1};
    spotLight->range = 8.0f;
    spotLight->spotAngle = 50.0f;
    spotLight->intensity = 1.5f;

    Shape(w, "floor", PrimitiveShape::Plane, {0, 0, 10}, {12, 1, 12},
          Lit("grass", {0.45f, 0.52f, 0.40f, 1}));
    // White, so that the checker's own colours come through untinted.
    auto crate = Lit("crate", {1, 1, 1, 1});
    crate->mainTexture = Checker({0.85f, 0.25f, 0.2f, 1}, {0.95f, 0.85f, 0.7f, 1});
    Shape(w, "crate", PrimitiveShape::Box, {-2.6f, 0.75f, 8}, {1.5f, 1.5f, 1.5f}, crate, 25.0f);
    Shape(w, "ball", PrimitiveShape::Sphere, {0, 1.0f, 9}, {2, 2, 2},
          Lit("blue", {0.2f, 0.45f, 0.9f, 1}));
    Shape(w, "pillar", PrimitiveShape::Capsule, {2.6f, 1.0f, 8}, {1, 1, 1},
          Lit("yellow", {0.95f, 0.8f, 0.25f, 1}));
    Shape(w, "drum", PrimitiveShape::Cylinder, {4.8f, 0.6f, 11}, {1.0f, 0.6f, 1.0f},
          Lit("steel", {0.6f, 0.6f, 0.65f, 1}));
    // Many posts of one look: drawn together as one instanced batch.
    auto wood = Lit("wood", {0.55f, 0.4f, 0.3f, 1});
    // Posts run from x = -11 to x = 11 in steps of 2. They all receive the one wood material made
    // above; a new Lit per post would give each its own look and break up the batch.
    for (int i = 0; i < 12; ++i)
        Shape(w, "post", PrimitiveShape::Box, {-11.0f + 2.0f * static_cast<float>(i), 0.5f, 22},
              {0.4f, 1.0f, 0.4f}, wood);
    Shape(w, "glass", PrimitiveShape::Quad, {-0.8f, 1.2f, 6}, {1.2f, 1.6f, 1},
          Lit("glass", {0.6f, 0.9f, 1.0f, 0.35f}, Shading::Transparent));
    BuildPlayground(w);
}

// The anchor is a fraction of the parent, with (0, 0) at the top left and y growing downwards, and
// the position is an offset from that point. The timer at anchor (1, 0) therefore needs a negative
// x, and the button at (0.5, 1) a negative y, to stay on the canvas.
GameObject* Widget(World& w, const char* name, GameObject* parent, Vec2 anchor, Vec2 position,
                   Vec2 size) {
    GameObject* go = w.CreateObject(name, &parent->transform());
    go->AddComponent<engine::RectTransform>()->Place(anchor, position, size);
    return go;
}

engine::Label* Text(World& w, const char* name, GameObject* parent, Vec2 anchor, Vec2 position,
                    Vec2 size, std::string text, float fontSize) {
    auto* label = Widget(w, name, parent, anchor, position, size)->AddComponent<engine::Label>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    return label;
}

void BuildCanvas(World& w) {
    GameObject* canvas = w.CreateObject("canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    // Kept at hand because its counter and button image do not exist yet; they are assigned below
    // as they are made.
    auto* panel = canvas->AddComponent<DemoPanel>();

    Text(w, "title", canvas, {0.5f, 0.0f}, {0, 90}, {800, 100}, "Final Shot", 64);
    panel->counter =
        Text(w, "counter", canvas, {0.5f, 0.0f}, {0, 165}, {800, 50}, "Not pressed yet", 30);

    // The currencies in the top left corner, as the menu shows them.
    const engine::Icon icons[] = {engine::Icon::Cash, engine::Icon::Gold, engine::Icon::Energy};
    // The icons sit at x = 60, 130 and 200; at 56 wide that leaves 14 between them. The count must
    // match the length of the array above.
    for (int i = 0; i < 3; ++i) {
        auto* icon =
            Widget(w, "icon", canvas, {0, 0}, {60.0f + 70.0f * static_cast<float>(i), 50}, {56, 56})
                ->AddComponent<engine::Image>();
        icon->icon = icons[i];
    }
    // A star filling clockwise, as the offer countdowns fill.
    auto* ring =
        Widget(w, "timer", canvas, {1, 0}, {-60, 50}, {64, 64})->AddComponent<engine::Image>();
    ring->icon = engine::Icon::Star;
    ring->color = {1.0f, 0.85f, 0.3f, 1.0f};
    ring->fillMethod = engine::FillMethod::Radial360;
    // Seven tenths of the circle, or 252 of 360 degrees.
    ring->SetFillAmount(0.7f);

    GameObject* button = Widget(w, "button", canvas, {0.5f, 1.0f}, {0, -118}, {300, 84});
    auto* image = button->AddComponent<engine::Image>();
    image->color = {0.9f, 0.45f, 0.1f, 1};
    // Names the canvas as the target because DemoPanel, which exposes this handler, is a component
    // of the canvas and not of the button.
    button->AddComponent<engine::Button>()->onClick.Add(
        canvas, std::string(DemonstrationScene::kButtonHandler));
    panel->buttonImage = image;
    auto* caption = Text(w, "caption", button, {0.5f, 0.5f}, {0, 0}, {300, 84}, "Press me", 36);
    // The caption is as large as the button and lies over it, so it must let the pointer through
    // to the image beneath.
    caption->raycastTarget = false;
}

}  // namespace

void DemonstrationScene::Register(World& world) {
    // The builder captures nothing and works only on the world it is passed, so it does not depend
    // on this call's locals.
    world.scenes().Register(kIndex, "demonstration", [](World& w) {
        BuildWorld(w);
        BuildCanvas(w);
    });
}

}  // namespace dev
