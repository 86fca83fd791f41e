/*
 * Moves the player on foot, on ladders and in water, and keeps stance, sprint, fall and eye height
 * up to date. Each Update reads the input, refreshes the volumes, applies stance and jump presses,
 * settles sprinting, and then has Walk turn all that into a motion for the CharacterController.
 * What the move reports becomes the grounded state that the next frame's sprint, jump and gravity
 * rely on, so the order of these steps matters. Stance changes go through SetCrouched and
 * SetProne, which refuse to rise without headroom.
 */
#include "platform/shooter/FPSMovement.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/shooter/InputControl.h"
#include "platform/shooter/Layers.h"

namespace shooter {

namespace {
constexpr float kStandardHeight = 1.9f;
constexpr float kStickDeadZone = 0.1f;
constexpr float kMovingSpeed = 0.2f;    // below this the player counts as standing still
constexpr float kGroundStick = 2.0f;    // downward speed that keeps the feet on slopes
constexpr float kSprintForward = 0.5f;  // forward push that counts as running forwards
constexpr float kSwimSinkSpeed = 0.5f;
constexpr float kSwimGravityFactor = 0.1f;

// Also drops expired references, so passing nullptr serves as a plain clean-up.
void Forget(std::vector<engine::Ref<engine::Collider>>& list, engine::Collider* c) {
    std::erase_if(list, [c](const engine::Ref<engine::Collider>& r) { return !r || r.Get() == c; });
}
}  // namespace

engine::CharacterController* FPSMovement::controller() const {
    return GetComponent<engine::CharacterController>();
}

float FPSMovement::targetHeight() const {
    if (prone) return proneHeight;
    if (crouched) return crouchingHeight;
    return standingHeight;
}

void FPSMovement::Awake() {
    input_ = GetComponent<InputControl>();
    ApplyHeight(targetHeight());
    eyeHeight_ = targetHeight() - eyeBelowTop;
    // The difference from the standard height as a fraction: a standing height of 2.09 gives 0.1.
    heightFactor = (standingHeight - kStandardHeight) / kStandardHeight;
}

bool FPSMovement::RoomFor(float height) const {
    engine::CharacterController* cc = controller();
    // Shrinking or keeping the height needs no sweep, as the space is already occupied.
    if (cc == nullptr || height <= appliedHeight_) return true;
    // Sweep the capsule's top sphere from its present top to where the new top would be.
    float r = cc->radius() * 0.9f;
    engine::Vec3 feet = transform().position();
    // The sphere's top starts level with the capsule's top. Growing from 1.0 to 1.9 with r 0.36,
    // its centre goes from 0.64 to 1.54 and its top ends at 1.9. The slightly reduced radius keeps
    // walls touching the sides from counting as a ceiling.
    engine::Vec3 from = feet + engine::Vec3{0.0f, appliedHeight_ - r, 0.0f};
    float rise = height - appliedHeight_;
    auto& physics = engine::PhysicsWorld::Of(world());
    return !physics.SphereCast(from, r, engine::math::kUp, rise, layers::kSightBlockers).hit;
}

void FPSMovement::ApplyHeight(float height) {
    engine::CharacterController* cc = controller();
    if (cc == nullptr || height == appliedHeight_) return;
    cc->SetHeight(height);
    // Centring at half the height keeps the feet in place while the top moves.
    cc->SetCenter(engine::Vec3{0.0f, height * 0.5f, 0.0f});
    appliedHeight_ = height;
}

bool FPSMovement::SetCrouched(bool crouch) {
    // A prone player has crouched false, so without the prone test a request to stand up would
    // pass as already done.
    if (crouch == crouched && !prone) return true;
    // A refusal comes before any field changes, so the stance stays as it was.
    if (!crouch && !RoomFor(standingHeight)) return false;
    if (crouch && prone && !RoomFor(crouchingHeight)) return false;
    if (prone && crouch) risingFromProne = true;
    prone = false;
    crouched = crouch;
    ApplyHeight(targetHeight());
    return true;
}

bool FPSMovement::SetProne(bool lieDown) {
    if (lieDown == prone) return true;
    if (!lieDown) {
        // Leaving prone this way goes straight to standing; SetCrouched(true) is the way up where
        // only crouching fits.
        if (!RoomFor(standingHeight)) return false;
        prone = false;
        crouched = false;
        risingFromProne = true;
    } else {
        prone = true;
        crouched = false;
    }
    ApplyHeight(targetHeight());
    return true;
}

void FPSMovement::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& go = other.gameObject();
    if (go.CompareTag("Ladder")) {
        // Removing the collider first keeps a repeated enter from storing it twice, so one exit is
        // enough to clear it.
        Forget(ladders_, &other);
        ladders_.emplace_back(&other);
    } else if (go.CompareTag("Water")) {
        Forget(water_, &other);
        water_.emplace_back(&other);
    }
}

void FPSMovement::OnTriggerExit(engine::Collider& other) {
    Forget(ladders_, &other);
    Forget(water_, &other);
}

void FPSMovement::UpdateVolumes() {
    // A destroyed volume may never send its exit. Clearing such entries also lets the loop below
    // dereference each reference.
    Forget(ladders_, nullptr);
    Forget(water_, nullptr);
    engine::Vec3 feet = transform().position();
    // Swimming is judged at mid-body and breath at the eyes: with a height of 1.9, water up to 0.8
    // is only waded through.
    engine::Vec3 middle = feet + engine::Vec3{0.0f, appliedHeight_ * 0.5f, 0.0f};
    engine::Vec3 eyes = feet + engine::Vec3{0.0f, eyeHeight_, 0.0f};
    bool wasClimbing = climbing;
    climbing = !ladders_.empty();
    swimming = false;
    holdingBreath = false;
    for (const auto& w : water_) {
        if (!w->isActiveAndEnabled()) continue;
        swimming = swimming || w->ContainsPoint(middle);
        holdingBreath = holdingBreath || w->ContainsPoint(eyes);
    }
    lowerGunForClimb = climbing;
    lowerGunForSwim = swimming;
    // Written only when climbing starts or ends, so a value set elsewhere in between is not
    // overwritten every frame.
    if (climbing != wasClimbing) hideWeapon = climbing;
}

void FPSMovement::UpdateSprint(const InputControl* input) {
    bool sprintHeld = input != nullptr && input->sprintHold;
    // A cancelled sprint stays off until the key is let go, otherwise it would resume on the next
    // frame.
    if (!sprintHeld) cancelSprint = false;
    canRun = grounded && !crouched && !prone && !swimming && !climbing && !holdingObject &&
             !cancelSprint;
    bool forward =
        sprintForwardOnly ? inputY > kSprintForward : std::hypot(inputX, inputY) > kStickDeadZone;
    sprintActive = sprintHeld && canRun && forward;
    // The callback is asked last, so it runs only for a reload press during an actual sprint.
    if (sprintActive && input->reloadPress && checkForReload && checkForReload()) {
        cancelSprint = true;
        sprintActive = false;
    }
}

engine::Vec3 FPSMovement::Walk(float dt) {
    float speed = walkSpeed;
    if (prone)
        speed = proneSpeed;
    else if (crouched)
        speed = crouchSpeed;
    else if (sprintActive)
        speed = sprintSpeed;
    if (swimming) speed = std::min(speed, swimSpeed);
    engine::Vec2 stick{inputX, inputY};
    float len = glm::length(stick);
    // Keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71), while a half-pushed
    // stick keeps its smaller length.
    if (len > 1.0f) stick /= len;
    if (len < kStickDeadZone) stick = engine::Vec2{0.0f};
    if (stick.y < 0.0f) stick.y *= backwardFactor;
    const engine::Transform& t = transform();
    // Flattening and renormalising keeps the walking speed the same whatever the pitch of the
    // transform.
    engine::Vec3 forward = engine::math::NormalizedOrZero(
        engine::math::ProjectOnPlane(t.forward(), engine::math::kUp));
    engine::Vec3 right =
        engine::math::NormalizedOrZero(engine::math::ProjectOnPlane(t.right(), engine::math::kUp));
    engine::Vec3 planar = (forward * stick.y + right * stick.x) * speed;

    if (climbing) {
        // On a ladder the forward push climbs; backing off it lets go at the bottom.
        velocity = engine::Vec3{planar.x * 0.3f, stick.y * climbSpeed, planar.z * 0.3f};
        jumping = false;
        return velocity * dt;
    }
    float vy = velocity.y;
    if (swimming) {
        // The clamp limits sinking only; an upward stroke fades under the reduced gravity.
        vy = std::max(vy - gravity * kSwimGravityFactor * dt, -kSwimSinkSpeed);
    } else if (grounded && vy <= 0.0f) {
        // A fixed value instead of accumulated gravity, so walking off an edge starts the fall at
        // this speed.
        vy = -kGroundStick;
    } else {
        vy -= gravity * dt;
    }
    velocity = engine::Vec3{planar.x, vy, planar.z};
    return velocity * dt;
}

void FPSMovement::Update() {
    float dt = world().time().deltaTime();
    const InputControl* input = input_.Get();
    inputX = input != nullptr ? input->moveX : 0.0f;
    inputY = input != nullptr ? input->moveY : 0.0f;
    // A paused frame stops here, after the stick values are refreshed; the division by dt further
    // down depends on it.
    if (dt <= 0.0f) return;
    UpdateVolumes();

    if (input != nullptr) {
        if (input->pronePress) SetProne(!prone);
        // From prone this rises to a crouch; otherwise it toggles. The prone press is handled
        // first, so this sees its result.
        if (input->crouchPress) SetCrouched(prone ? true : !crouched);
        if (input->jumpPress) {
            // In a low stance a jump press only raises the player one stage, and it is used up
            // even if there is no headroom.
            if (prone) {
                SetCrouched(true);
            } else if (crouched) {
                SetCrouched(false);
            } else if (swimming) {
                velocity.y = swimSpeed;
            } else if (grounded) {
                // The take-off speed that just reaches jumpHeight: gravity 10 and height 1.25 give
                // the root of 25, which is 5.
                velocity.y = std::sqrt(2.0f * gravity * jumpHeight);
                grounded = false;
                jumping = true;
            }
        }
    }
    UpdateSprint(input);

    engine::Vec3 motion = Walk(dt);
    engine::CharacterController* cc = controller();
    if (cc != nullptr && cc->isActiveAndEnabled()) {
        engine::Vec3 before = transform().position();
        engine::CollisionFlags flags = cc->Move(motion);
        // Rising from a jump is never standing, whatever the feet brush on the way up.
        grounded = engine::HasFlag(flags, engine::CollisionFlags::Below) && velocity.y <= 0.0f;
        // Hitting a ceiling ends the rise at once instead of holding the player against it.
        if (engine::HasFlag(flags, engine::CollisionFlags::Above) && velocity.y > 0.0f)
            velocity.y = 0.0f;
        // Measured from the real displacement, so pushing against a wall does not count as moving.
        engine::Vec3 moved = (transform().position() - before) / dt;
        moving = std::hypot(inputX, inputY) > kStickDeadZone &&
                 std::hypot(moved.x, moved.z) > kMovingSpeed;
    } else {
        transform().Translate(motion, engine::Space::World);
        grounded = false;
        moving = std::hypot(inputX, inputY) > kStickDeadZone;
    }

    float y = transform().position().y;
    if (grounded || climbing || swimming) {
        // Must run before the reset below. Ending a fall in water or on a ladder clears the
        // distance without reporting a landing.
        if (!wasGrounded_ && onLanded && grounded) onLanded(fallDistance);
        fallDistance = 0.0f;
        fallStart_ = y;
        if (grounded) jumping = false;
    } else {
        // Falls count from the highest point in the air: a jump that peaks at 1.2 and is now at
        // 0.1 has fallen 1.1.
        fallStart_ = std::max(fallStart_, y);
        fallDistance = fallStart_ - y;
    }
    wasGrounded_ = grounded || climbing || swimming;

    float eyeTarget = targetHeight() - eyeBelowTop;
    // The capsule changes height at once while the eyes glide to the new level.
    eyeHeight_ = engine::math::MoveTowards(eyeHeight_, eyeTarget, stanceChangeSpeed * dt);
    if (risingFromProne && eyeHeight_ >= eyeTarget) risingFromProne = false;
}

}  // namespace shooter
