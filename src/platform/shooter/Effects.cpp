#include "platform/shooter/Effects.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/RaycastHit.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/shooter/GroundSurface.h"
#include "platform/shooter/Layers.h"
#include "platform/shooter/ObjectPool.h"

namespace shooter {

namespace {

// A pooled bit of an effect in flight: it moves with its velocity under gravity (scaled by its
// weight), swells from its start to its end size and fades out over the life its pool tag
// gives it. A streak stretches along its flight, as a spark's glow trails it.
class Particle : public engine::Component {
public:
    engine::Vec3 velocity{0.0f};
    float gravity = 0.0f;  // metres per second squared, down
    float drag = 0.0f;     // share of the speed lost each second
    float startSize = 0.1f;
    float endSize = 0.1f;
    float startAlpha = 1.0f;
    bool streak = false;
    // A soft puff: a round picture turned to face the camera, kept upright so that its
    // light comes from above.
    bool facesCamera = false;
    void Update() override {
        auto* tag = GetComponent<PooledObject>();
        auto* r = GetComponent<engine::MeshRenderer>();
        if (tag == nullptr || r == nullptr || tag->lifetime <= 0.0f) return;
        const float dt = world().time().deltaTime();
        const float t = std::clamp(tag->age() / tag->lifetime, 0.0f, 1.0f);
        velocity.y -= gravity * dt;
        velocity *= std::max(0.0f, 1.0f - drag * dt);
        const float size = startSize + (endSize - startSize) * t;
        if (streak) {
            const float speed = glm::length(velocity);
            if (speed > 0.01f) transform().SetRotation(engine::math::LookRotation(velocity));
            transform().SetLocalScale(engine::Vec3{size, size, size + speed * 0.02f});
        } else {
            transform().SetLocalScale(engine::Vec3{size});
        }
        transform().Translate(velocity * dt, engine::Space::World);
        engine::Material& m = r->material();
        const char* property = m.shading() == engine::Shading::Additive ? "_TintColor" : "_Color";
        engine::Vec4 c = m.GetColor(property);
        c.a = startAlpha * (1.0f - t) * (1.0f - t * 0.5f);
        m.SetColor(property, c);
    }
    // After the camera has moved for the frame (its controller turns it in LateUpdate too, so
    // at worst the puff faces where the camera was a frame ago: a round puff shows no
    // difference).
    void LateUpdate() override {
        if (!facesCamera) return;
        const engine::Camera* camera = engine::Camera::main(world());
        if (camera == nullptr) return;
        engine::Vec3 away = transform().position() - camera->transform().position();
        if (glm::length(away) < 1e-3f) away = camera->transform().forward();
        away = glm::normalize(away);
        // Upright where it can be, so its light comes from above; seen from straight above or
        // below, the camera's up has to do.
        const engine::Vec3 up =
            std::abs(away.y) < 0.98f ? engine::math::kUp : camera->transform().up();
        transform().SetRotation(engine::math::LookRotation(away, up));
    }
};

engine::GameObject* Shape(engine::World& world, const char* name, engine::PrimitiveShape shape,
                          engine::Shading shading) {
    engine::GameObject* go = world.CreateObject(name);
    go->SetLayer(layers::kDebris);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetShape(shape);
    r->SetSharedMaterial(std::make_shared<engine::Material>(name, shading));
    return go;
}

engine::Vec4 ColourOf(Surface s) {
    switch (s) {
        case Surface::Flesh:
            return {0.5f, 0.03f, 0.03f, 1.0f};
        case Surface::Water:
            return {0.8f, 0.9f, 1.0f, 1.0f};
        case Surface::Metal:
            return {0.6f, 0.58f, 0.55f, 1.0f};
        case Surface::Dust:
            break;
    }
    return {0.62f, 0.56f, 0.46f, 1.0f};
}

constexpr engine::Vec4 kSpark{1.0f, 0.75f, 0.3f, 1.0f};
constexpr engine::Vec4 kChip{0.3f, 0.27f, 0.22f, 1.0f};
constexpr engine::Vec4 kBloodDrop{0.42f, 0.0f, 0.0f, 1.0f};
// Burnt powder: a thin grey-brown, never white, so that a puff in front of a sunlit wall or the
// sky reads as smoke and not as a light.
constexpr engine::Vec4 kSmoke{0.64f, 0.6f, 0.53f, 1.0f};
// A blast: the flash is nearly white, the fire runs from orange to a deep red as it cools, its
// smoke is near black and its bits are scorched.
constexpr engine::Vec4 kBlastFlash{1.0f, 0.88f, 0.6f, 1.0f};
constexpr engine::Vec4 kFireHot{1.0f, 0.55f, 0.16f, 1.0f};
constexpr engine::Vec4 kFireCool{0.85f, 0.28f, 0.06f, 1.0f};
constexpr engine::Vec4 kBlastSmoke{0.13f, 0.12f, 0.11f, 1.0f};
constexpr engine::Vec4 kScorched{0.1f, 0.09f, 0.08f, 1.0f};

// A pooled soft puff: the round picture on the puff disc, blended (or, for fire, added onto
// what is behind it), facing the camera.
engine::GameObject* SoftPuff(engine::World& w, const char* name, float life,
                             const std::shared_ptr<engine::Mesh>& mesh,
                             const std::shared_ptr<engine::Texture2D>& picture,
                             engine::Shading shading = engine::Shading::Transparent) {
    engine::GameObject* go = w.CreateObject(name);
    go->SetLayer(layers::kDebris);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMesh(mesh);
    auto material = std::make_shared<engine::Material>(name, shading);
    material->mainTexture = picture;
    r->SetSharedMaterial(material);
    go->AddComponent<Particle>()->facesCamera = true;
    go->AddComponent<PooledObject>()->lifetime = life;
    return go;
}

// A smooth noise on a lattice of cells x cells that wraps at the square's edges, 0..1.
float CloudNoise(float u, float v, int cells, std::uint32_t seed) {
    auto lattice = [&](int x, int y) {
        std::uint32_t h = static_cast<std::uint32_t>((x % cells + cells) % cells) * 0x9e3779b1u ^
                          static_cast<std::uint32_t>((y % cells + cells) % cells) * 0x85ebca77u ^
                          seed;
        h ^= h >> 15;
        h *= 0x2c1b3c6du;
        h ^= h >> 12;
        return static_cast<float>(h & 0xffffu) / 65535.0f;
    };
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    const float top = lattice(x0, y0) + (lattice(x0 + 1, y0) - lattice(x0, y0)) * fx;
    const float bottom = lattice(x0, y0 + 1) + (lattice(x0 + 1, y0 + 1) - lattice(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

engine::GameObject* ParticleShape(engine::World& w, const char* name, engine::PrimitiveShape shape,
                                  engine::Shading shading, float life);

engine::GameObject* ParticleShape(engine::World& w, const char* name, engine::PrimitiveShape shape,
                                  engine::Shading shading, float life) {
    engine::GameObject* go = Shape(w, name, shape, shading);
    go->AddComponent<Particle>();
    go->AddComponent<PooledObject>()->lifetime = life;
    return go;
}

}  // namespace

std::shared_ptr<engine::Texture2D> Effects::PuffPicture(int size) {
    size = std::clamp(size, 8, 256);
    auto picture =
        std::make_shared<engine::Texture2D>(size, size, engine::Vec4{1.0f, 1.0f, 1.0f, 0.0f});
    picture->name = "soft puff";
    picture->wrapMode = engine::TextureWrapMode::Clamp;
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Dense in the middle and thinning smoothly to nothing at the rim, so no edge is
            // ever seen; a coarse and a fine cloud break the disc up into wisps.
            const float inside = std::clamp(1.0f - r * r, 0.0f, 1.0f);
            const float body = inside * inside;
            const float cloud =
                0.55f * CloudNoise(u, v, 4, 0x51u) + 0.45f * CloudNoise(u, v, 9, 0xa7u);
            const float alpha = std::clamp(body * (0.6f + 0.8f * cloud), 0.0f, 1.0f);
            const float shade = 0.86f + 0.14f * cloud;
            picture->SetPixel(x, y, engine::Vec4{shade, shade, shade, alpha});
        }
    }
    picture->Apply();
    return picture;
}

std::shared_ptr<engine::Mesh> Effects::PuffMesh() {
    // A disc one unit across facing -Z, as the quad does. Its normals lean up (the disc is
    // turned with its +Y as near the world's up as the view allows) and a little out towards
    // the rim: a puff is lit like the ground it hangs over, brighter on top, and not dark
    // whenever the sun is behind it, as a disc facing the eye would be.
    constexpr int kSides = 12;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "soft puff";
    mesh->positions.push_back(engine::Vec3{0.0f});
    mesh->normals.push_back(glm::normalize(engine::Vec3{0.0f, 0.85f, -0.3f}));
    mesh->uvs.push_back(engine::Vec2{0.5f});
    for (int i = 0; i < kSides; ++i) {
        const float a = 2.0f * engine::math::kPi * static_cast<float>(i) / kSides;
        const engine::Vec2 rim{std::cos(a), std::sin(a)};
        mesh->positions.push_back(engine::Vec3{rim * 0.5f, 0.0f});
        mesh->normals.push_back(
            glm::normalize(engine::Vec3{rim.x * 0.45f, 0.85f + rim.y * 0.35f, -0.3f}));
        mesh->uvs.push_back(engine::Vec2{0.5f} + rim * 0.5f);
    }
    for (int i = 0; i < kSides; ++i) {
        // Counter-clockwise about -Z: seen from the front, the rim's next point comes first.
        const auto next = static_cast<std::uint32_t>((i + 1) % kSides + 1);
        mesh->indices.insert(mesh->indices.end(), {0u, next, static_cast<std::uint32_t>(i + 1)});
    }
    mesh->MarkChanged();
    return mesh;
}

Effects* Effects::Of(engine::World& world) {
    return world.FindObjectOfType<Effects>();
}

Surface Effects::SurfaceOf(const engine::Collider& collider) {
    const engine::GameObject& go = collider.gameObject();
    if (go.CompareTag("Flesh") || go.layer() == layers::kEnemy) return Surface::Flesh;
    if (go.CompareTag("Water") || go.layer() == layers::kWater) return Surface::Water;
    if (go.CompareTag("Metal")) return Surface::Metal;
    // The map's steel (containers, the ship, cars) says so through its surface.
    if (const auto* ground = go.GetComponent<GroundSurface>();
        ground != nullptr && ground->footing == Footing::Metal)
        return Surface::Metal;
    return Surface::Dust;
}

void Effects::Awake() {
    ObjectPool* pool = ObjectPool::Of(world());
    if (pool == nullptr) pool = gameObject().AddComponent<ObjectPool>();
    pool_ = pool;
    // Painted once for the scene; every puff shares the picture and the disc.
    puffPicture_ = PuffPicture(64);
    puffMesh_ = PuffMesh();
    float impactLife = this->impactLife;
    auto mesh = puffMesh_;
    auto picture = puffPicture_;
    impactEntry_ = pool->AddEntry(
        "impact",
        [impactLife, mesh, picture](engine::World& w) {
            return SoftPuff(w, "Impact", impactLife, mesh, picture);
        },
        24);
    // Lives are set per spawn, so the builders' are only a start.
    sparkEntry_ = pool->AddEntry(
        "spark",
        [](engine::World& w) {
            return ParticleShape(w, "Spark", engine::PrimitiveShape::Box, engine::Shading::Additive,
                                 0.2f);
        },
        48);
    chipEntry_ = pool->AddEntry(
        "chip",
        [](engine::World& w) {
            return ParticleShape(w, "Chip", engine::PrimitiveShape::Box,
                                 engine::Shading::Transparent, 0.5f);
        },
        48);
    smokeEntry_ = pool->AddEntry(
        "smoke",
        [mesh, picture](engine::World& w) { return SoftPuff(w, "Smoke", 0.9f, mesh, picture); },
        24);
    float markLife = bulletMarkLife;
    marksEntry_ = pool->AddEntry(
        "bullet mark",
        [markLife](engine::World& w) {
            engine::GameObject* go =
                Shape(w, "BulletMark", engine::PrimitiveShape::Quad, engine::Shading::Transparent);
            go->transform().SetLocalScale(engine::Vec3{0.08f});
            go->GetComponent<engine::MeshRenderer>()->material().SetColor(
                engine::Vec4{0.05f, 0.05f, 0.05f, 0.85f});
            go->AddComponent<PooledObject>()->lifetime = markLife;
            return go;
        },
        maxBulletMarks);
    tracerEntry_ = pool->AddEntry(
        "tracer",
        [](engine::World& w) {
            engine::GameObject* go =
                Shape(w, "Tracer", engine::PrimitiveShape::Box, engine::Shading::Additive);
            go->AddComponent<Tracer>();
            return go;
        },
        16);
    // A blast's fire and smoke: a few at a time, one blast after another at most.
    fireEntry_ = pool->AddEntry(
        "fire",
        [mesh, picture](engine::World& w) {
            return SoftPuff(w, "Fire", 0.6f, mesh, picture, engine::Shading::Additive);
        },
        20);
    blastSmokeEntry_ = pool->AddEntry(
        "blast smoke",
        [mesh, picture](engine::World& w) {
            return SoftPuff(w, "BlastSmoke", 3.0f, mesh, picture);
        },
        20);
}

void Effects::ImpactEffects(engine::Collider& collider, const engine::Vec3& point,
                            bool /*enemyAttack*/, bool melee, const engine::Vec3& normal) {
    ObjectPool* pool = pool_.Get();
    if (pool == nullptr) return;
    Surface s = SurfaceOf(collider);
    engine::Vec3 n = engine::math::NormalizedOrZero(normal);
    if (glm::length(n) < 0.5f) n = engine::math::kUp;
    const float scale = melee ? 0.5f : 1.0f;
    const float size = (s == Surface::Water ? 0.45f : s == Surface::Flesh ? 0.22f : 0.28f) * scale;
    // Out from the surface by a little more than the puff's first reach, so the flat puff does
    // not cut a straight edge into the wall it rises from.
    engine::GameObject* go =
        pool->Spawn(impactEntry_, point + n * (size * 0.3f + 0.02f), engine::math::LookRotation(n));
    if (go == nullptr) return;
    ++impacts_[static_cast<int>(s)];
    // The puff: dust hangs and drifts up, blood is a quick dark burst, water throws up spray.
    auto* puff = go->GetComponent<Particle>();
    auto* tag = go->GetComponent<PooledObject>();
    puff->startSize = size * 0.5f;
    puff->endSize = size * (s == Surface::Flesh ? 1.4f : 2.0f);
    puff->startAlpha = s == Surface::Flesh ? 1.0f : 0.9f;
    puff->velocity = n * (s == Surface::Flesh ? 0.4f : 0.6f) + engine::Vec3{0.0f, 0.25f, 0.0f};
    puff->drag = 2.5f;
    puff->gravity = 0.0f;
    tag->lifetime = s == Surface::Dust ? impactLife * 2.0f : impactLife;
    go->GetComponent<engine::MeshRenderer>()->material().SetColor(ColourOf(s));
    go->transform().SetLocalScale(engine::Vec3{puff->startSize});
    if (melee) return;
    switch (s) {
        case Surface::Dust:
            Fling(chipEntry_, 3, point, n, 3.0f, kChip, 0.025f, 0.5f);
            Fling(sparkEntry_, 2, point, n, 6.0f, kSpark, 0.01f, 0.15f);
            break;
        case Surface::Metal:
            Fling(sparkEntry_, 6, point, n, 7.0f, kSpark, 0.012f, 0.25f);
            break;
        case Surface::Flesh:
            Fling(chipEntry_, 4, point, n, 1.8f, kBloodDrop, 0.03f, 0.45f);
            break;
        case Surface::Water:
            Fling(chipEntry_, 4, point, engine::math::kUp, 2.5f, ColourOf(s), 0.04f, 0.5f);
            break;
    }
}

float Effects::Scatter() {
    // xorshift: cheap, and the same run after run.
    scatter_ ^= scatter_ << 13;
    scatter_ ^= scatter_ >> 17;
    scatter_ ^= scatter_ << 5;
    return float(scatter_ >> 8) / float(1u << 24);
}

engine::Vec3 Effects::ScatterDirection(const engine::Vec3& around, float spread) {
    const engine::Vec3 jitter{Scatter() * 2.0f - 1.0f, Scatter() * 2.0f - 1.0f,
                              Scatter() * 2.0f - 1.0f};
    engine::Vec3 d = engine::math::NormalizedOrZero(around + jitter * spread);
    return glm::length(d) < 0.5f ? around : d;
}

void Effects::Fling(int entry, int count, const engine::Vec3& at, const engine::Vec3& normal,
                    float speed, const engine::Vec4& colour, float size, float life) {
    ObjectPool* pool = pool_.Get();
    for (int i = 0; i < count; ++i) {
        const engine::Vec3 dir = ScatterDirection(normal, 0.8f);
        engine::GameObject* go =
            pool->Spawn(entry, at + normal * 0.03f, engine::math::LookRotation(dir));
        if (go == nullptr) return;
        auto* p = go->GetComponent<Particle>();
        auto* r = go->GetComponent<engine::MeshRenderer>();
        if (p == nullptr || r == nullptr) continue;
        const bool spark = r->material().shading() == engine::Shading::Additive;
        p->velocity = dir * speed * (0.6f + 0.6f * Scatter());
        p->gravity = spark ? 4.0f : 9.81f;
        p->drag = spark ? 1.0f : 0.5f;
        p->startSize = size;
        p->endSize = spark ? size * 0.5f : size;
        p->startAlpha = 1.0f;
        p->streak = spark;
        r->material().SetColor(spark ? "_TintColor" : "_Color", colour);
        go->GetComponent<PooledObject>()->lifetime = life * (0.7f + 0.6f * Scatter());
        go->transform().SetLocalScale(engine::Vec3{size});
    }
}

void Effects::MuzzleSmoke(const engine::Vec3& at, const engine::Vec3& direction, float size) {
    ObjectPool* pool = pool_.Get();
    if (pool == nullptr) return;
    engine::GameObject* go = pool->Spawn(smokeEntry_, at, engine::math::kIdentity);
    if (go == nullptr) return;
    auto* p = go->GetComponent<Particle>();
    // A quick thin puff: blown a little way along the shot, then lifted and drifted aside by
    // its own heat, so that held fire leaves no standing cloud in front of the sights. It is
    // faint from the start and gone within the second.
    const float side = Scatter() * 2.0f - 1.0f;
    const engine::Vec3 along = engine::math::NormalizedOrZero(direction);
    engine::Vec3 across = glm::cross(along, engine::math::kUp);
    across = glm::length(across) > 1e-3f ? glm::normalize(across) : engine::math::kRight;
    p->velocity =
        along * 0.9f + across * (0.25f * side) + engine::Vec3{0.0f, 0.5f + 0.2f * Scatter(), 0.0f};
    p->drag = 2.5f;
    p->gravity = -0.6f;  // warm smoke rises
    p->startSize = size * 1.2f;
    p->endSize = size * 4.0f;
    p->startAlpha = 0.5f;
    go->GetComponent<engine::MeshRenderer>()->material().SetColor(kSmoke);
    go->GetComponent<PooledObject>()->lifetime = 0.9f;
    go->transform().SetLocalScale(engine::Vec3{size});
}

void Effects::BulletMarks(const engine::RaycastHit& hit, bool melee) {
    ObjectPool* pool = pool_.Get();
    if (pool == nullptr || hit.collider == nullptr || melee) return;
    if (SurfaceOf(*hit.collider) == Surface::Flesh || SurfaceOf(*hit.collider) == Surface::Water)
        return;
    // Facing out of the surface, a hair in front of it so it does not flicker.
    engine::Quat facing = engine::math::LookRotation(-hit.normal);
    engine::GameObject* go = pool->Spawn(marksEntry_, hit.point + hit.normal * 0.01f, facing);
    if (go == nullptr) return;
    // Sticks to what it struck, so a mark on a moving body moves with it.
    go->transform().SetParent(&hit.collider->transform(), true);
}

void Effects::BulletTracers(const engine::Vec3& direction, const engine::Vec3& start,
                            float tracerDist, float /*swimDist*/, bool isPlayer) {
    ObjectPool* pool = pool_.Get();
    engine::Vec3 dir = engine::math::NormalizedOrZero(direction);
    if (pool == nullptr || glm::length(dir) < 0.5f) return;
    // The streak's tail leaves the muzzle and its head stops where the shot does: a streak
    // centred on the muzzle would reach back past the eye of the player who fired it.
    const float distance = tracerDist > 0.0f ? tracerDist : 200.0f;
    const float length = std::min(tracerLength, distance);
    engine::GameObject* go =
        pool->Spawn(tracerEntry_, start + dir * (length * 0.5f), engine::math::LookRotation(dir));
    if (go == nullptr) return;
    auto* t = go->GetComponent<Tracer>();
    t->direction = dir;
    t->speed = tracerSpeed;
    t->distance = distance - length;
    t->travelled = 0.0f;
    // Fire coming at the player is drawn thicker: seen head-on a streak is only its width.
    t->width = isPlayer ? 0.02f : 0.045f;
    t->length = length;
    t->LateUpdate();
}

void Tracer::Update() {
    float step = speed * world().time().deltaTime();
    travelled += step;
    transform().Translate(direction * step, engine::Space::World);
    if (travelled < distance) return;
    if (auto* tag = GetComponent<PooledObject>(); tag != nullptr && tag->pool)
        tag->pool->Release(gameObject());
    else
        gameObject().SetActive(false);
}

void Tracer::LateUpdate() {
    auto* r = GetComponent<engine::MeshRenderer>();
    if (r == nullptr) return;
    float shown = width;
    float strength = 1.0f;
    if (const engine::Camera* camera = engine::Camera::main(world())) {
        // The nearest the streak (a box centred on its object, length long) comes to the eye.
        const engine::Vec3 eye = camera->transform().position();
        const engine::Vec3 middle = transform().position();
        const float along =
            std::clamp(glm::dot(eye - middle, direction), -length * 0.5f, length * 0.5f);
        const float nearest = glm::length(eye - (middle + direction * along));
        const float view =
            2.0f * std::tan(camera->fieldOfView * 0.5f * engine::math::kDeg2Rad) * nearest;
        shown = std::min(width, view * kWidestShare);
        strength = std::clamp((nearest - kGoneWithin) / (kWholeFrom - kGoneWithin), 0.0f, 1.0f);
    }
    transform().SetLocalScale(engine::Vec3{shown, shown, length});
    engine::Vec4 c = colour;
    c.a *= strength;
    // An additive streak takes its colour from its tint.
    r->material().SetColor("_TintColor", c);
}

void Effects::Blast(const engine::Vec3& at, float size) {
    ObjectPool* pool = pool_.Get();
    if (pool == nullptr || size <= 0.0f) return;
    // Each puff of fire or smoke, its centre lifted by about its reach so that the ground does
    // not cut a straight edge across its foot.
    auto puff = [&](int entry, const engine::Vec3& from, const engine::Vec3& velocity,
                    const engine::Vec4& colour, float startSize, float endSize, float alpha,
                    float rise, float drag, float life) {
        engine::GameObject* go = pool->Spawn(entry, from, engine::math::kIdentity);
        if (go == nullptr) return;
        auto* p = go->GetComponent<Particle>();
        auto* r = go->GetComponent<engine::MeshRenderer>();
        if (p == nullptr || r == nullptr) return;
        p->velocity = velocity;
        p->gravity = -rise;
        p->drag = drag;
        p->startSize = startSize;
        p->endSize = endSize;
        p->startAlpha = alpha;
        const bool fire = r->material().shading() == engine::Shading::Additive;
        r->material().SetColor(fire ? "_TintColor" : "_Color", colour);
        go->GetComponent<PooledObject>()->lifetime = life;
        go->transform().SetLocalScale(engine::Vec3{startSize});
    };
    const engine::Vec3 up = engine::math::kUp;
    puff(fireEntry_, at + up * (size * 0.45f), engine::Vec3{0.0f}, kBlastFlash, size * 1.1f,
         size * 1.7f, 1.0f, 0.0f, 0.0f, 0.16f);
    for (int i = 0; i < 7; ++i) {
        const engine::Vec3 out = ScatterDirection(up, 1.1f);
        const float lift = 0.25f + 0.35f * Scatter();
        puff(fireEntry_, at + up * (size * lift) + out * (size * 0.15f),
             out * (size * (1.4f + 0.8f * Scatter())) + up * (size * 0.5f),
             i % 2 == 0 ? kFireHot : kFireCool, size * (0.45f + 0.2f * Scatter()),
             size * (1.0f + 0.3f * Scatter()), 0.8f, size * 0.8f, 3.0f, 0.5f + 0.3f * Scatter());
    }
    // The smoke rolls out low through the fire and hangs on over the spot for a few seconds
    // after it, rising slowly and spreading as it thins.
    for (int i = 0; i < 10; ++i) {
        const engine::Vec3 out = ScatterDirection(up, 1.3f);
        puff(blastSmokeEntry_,
             at + up * (size * (0.25f + 0.25f * Scatter())) + out * (size * 0.25f),
             out * (size * (0.25f + 0.25f * Scatter())) + up * (0.5f + 0.5f * Scatter()),
             kBlastSmoke, size * (0.35f + 0.15f * Scatter()), size * (1.3f + 0.5f * Scatter()),
             0.7f, 0.15f, 1.5f, 3.0f + 1.2f * Scatter());
    }
    Fling(sparkEntry_, 16, at + up * 0.2f, up, 15.0f, kSpark, 0.035f, 0.7f);
    Fling(chipEntry_, 10, at + up * 0.1f, up, 8.0f, kScorched, 0.07f, 1.3f);
}

}  // namespace shooter
