#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace menu {

// The rating prompt: four or five stars send the player to the game's store page and record
// that the game was rated; one to three open a feedback mail to the studio instead, and Later
// closes the prompt. The feedback address comes from the settings; the mail is built as a
// mailto: address whose subject and body are percent-encoded, so any text is safe in it.
class RateScene : public engine::Component {
public:
    static constexpr float kWait = 1.0f;

    RateScene();

    std::string email;
    std::string mail_subject = "Vantora Feedback.";
    std::string mail_body = " ";
    std::array<engine::Ref<engine::GameObject>, 5> stars;
    engine::Ref<engine::GameObject> later;
    engine::Ref<engine::GameObject> thanks;
    engine::Ref<engine::GameObject> rateUS;

    // Shows the prompt afresh: no star lit, the later button back, no thanks yet.
    void OpenPrompt();
    void OnStar(int n);
    void OnLater();
    void SendEmail();
    // Escapes a text for a mail address's query, spaces as %20.
    static std::string MyEscapeURL(std::string_view URL);

    void Awake() override;

private:
    engine::Task waiter();
    engine::Task waitRate();
    void Open(const std::string& address);
};

}  // namespace menu
