// The one message service of every program. Logic code calls ShowMessage; the programs install
// the wx dialog at start (InstallWxMessageHandler in vpx/ui/wx_message.h); tests install a
// ScriptedMessages that answers from a script and records what was shown.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vpx::ui {

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct ShownMessage {
    std::string text;
    std::string caption;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

using MessageHandler = std::function<Answer(const ShownMessage&)>;

Answer ShowMessage(std::string_view text, std::string_view caption, Icon icon = Icon::None,
                   Buttons buttons = Buttons::Ok);

// Replaces the handler; returns the previous one. An empty handler restores the fallback, which
// prints to standard error and answers with the first button.
MessageHandler SetMessageHandler(MessageHandler handler);

// The answer of the first button of a button set (what Enter would press).
Answer FirstAnswer(Buttons buttons);

const char* IconName(Icon icon);
const char* AnswerName(Answer answer);
const char* ButtonsName(Buttons buttons);

// Installs itself for its lifetime: answers each message with the next scripted answer (the
// first button when the script is used up) and records every message shown.
class ScriptedMessages {
  public:
    explicit ScriptedMessages(std::vector<Answer> answers = {});
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    void Push(Answer answer) { answers_.push_back(answer); }
    const std::vector<ShownMessage>& shown() const { return shown_; }
    std::vector<std::string> texts() const;

  private:
    std::deque<Answer> answers_;
    std::vector<ShownMessage> shown_;
    MessageHandler previous_;
};

}  // namespace vpx::ui
