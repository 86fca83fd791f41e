/*
 * Runs the rating prompt and sends the player on according to the star pressed. OpenPrompt resets
 * the panel, OnStar lights the stars up to the one pressed, and then one to three stars lead to a
 * feedback mail, four or five to the store page. Both addresses are opened from timed tasks, after
 * kWait.
 */
#include "menu/RateScene.h"

#include "menu/MenuUi.h"
#include "platform/engine/World.h"
#include "platform/services/AddressCheck.h"
#include "platform/services/Opener.h"
#include "platform/services/Settings.h"
#include "progress/Keys.h"
#include "progress/ProgressStore.h"

namespace menu {

namespace {
constexpr int kLowestHighRating = 4;
}

RateScene::RateScene() {
    for (int n = 1; n <= 5; ++n)
        Expose("OnStar" + std::to_string(n), [this, n] { OnStar(n); });
    Expose("OpenPrompt", &RateScene::OpenPrompt);
    Expose("OnLater", &RateScene::OnLater);
    Expose("SendEmail", &RateScene::SendEmail);
}

void RateScene::Awake() {
    // An address already set on the component is kept.
    if (email.empty()) email = services::Settings::Of(world()).addresses.feedbackMail;
}

void RateScene::OpenPrompt() {
    for (auto& star : stars)
        ui::Show(star, false);
    ui::Show(later, true);
    ui::Show(thanks, false);
    ui::Show(rateUS, true);
}

void RateScene::OnStar(int n) {
    for (int i = 0; i < 5; ++i)
        if (i < n) ui::Show(stars[static_cast<std::size_t>(i)], true);
    if (n < kLowestHighRating) {
        ui::Show(later, false);
        ui::Show(thanks, true);
        StartTask(waiter());
        return;
    }
    // The store page opens a second after the press: the sequence runs on this component, so
    // the prompt that hides at once must not be the object that carries it.
    StartTask(waitRate());
    // Written only on this path; the mail path and OnLater leave the stored flag as it was.
    progress::ProgressStore(world()).SetInt(progress::key::kRated, 1);
    ui::Show(rateUS, false);
}

void RateScene::OnLater() {
    ui::Show(rateUS, false);
}

engine::Task RateScene::waiter() {
    co_await engine::WaitSeconds(kWait);
    SendEmail();
    ui::Show(rateUS, false);
}

engine::Task RateScene::waitRate() {
    co_await engine::WaitSeconds(kWait);
    Open(services::Settings::Of(world()).addresses.gameStorePage);
}

void RateScene::SendEmail() {
    Open("mailto:" + email + "?subject=" + MyEscapeURL(mail_subject) +
         "&body=" + MyEscapeURL(mail_body));
}

std::string RateScene::MyEscapeURL(std::string_view URL) {
    std::string escaped = services::EscapeQueryValue(URL);
    std::string out;
    // In a mailto link a plus sign is literal, not a space, so each one in the escaped text
    // becomes %20: "a+b" turns into "a%20b".
    for (char c : escaped)
        out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

void RateScene::Open(const std::string& address) {
    if (auto* opener = world().FindSystem<services::Opener>()) opener->Open(address);
}

}  // namespace menu
