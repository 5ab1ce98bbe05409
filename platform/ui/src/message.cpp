/*
 * Keeps one process-wide message handler behind a mutex and sends every ShowMessage through it.
 * When no handler is installed, the message goes to standard error as a single line and is
 * answered with the first button. SetMessageHandler swaps in a new handler and returns the old
 * one. ScriptedMessages uses that to install itself in its constructor and put the previous
 * handler back in its destructor, so nested scripts unwind in reverse order. The name functions
 * give the lowercase words that the wx handler writes to its message log.
 */
#include "vpx/ui/message.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace vpx::ui {
namespace {

// Function-local statics are built on their first call, so the mutex and handler exist even when
// ShowMessage is reached from another file's static initialisation.
std::mutex& handlerMutex() {
    static std::mutex m;
    return m;
}

MessageHandler& currentHandler() {
    static MessageHandler handler;
    return handler;
}

Answer fallback(const ShownMessage& m) {
    std::fprintf(stderr, "[%s] %s\n", m.caption.c_str(), m.text.c_str());
    return FirstAnswer(m.buttons);
}

}  // namespace

Answer FirstAnswer(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
        case Buttons::OkCancel:
            return Answer::Ok;
        case Buttons::YesNo:
        case Buttons::YesNoCancel:
            return Answer::Yes;
        case Buttons::RetryCancel:
            return Answer::Retry;
    }
    return Answer::Ok;
}

// The handler is copied under the lock and called after the lock is released, so a handler that
// shows a modal dialog, or itself calls ShowMessage or SetMessageHandler, does not deadlock on the
// non-recursive mutex.
Answer ShowMessage(std::string_view text, std::string_view caption, Icon icon, Buttons buttons) {
    ShownMessage m{std::string(text), std::string(caption), icon, buttons};
    MessageHandler handler;
    {
        std::lock_guard lock(handlerMutex());
        handler = currentHandler();
    }
    // An empty std::function tests false, which is how the fallback is reached both before any
    // install and after an empty handler is set.
    return handler ? handler(m) : fallback(m);
}

MessageHandler SetMessageHandler(MessageHandler handler) {
    std::lock_guard lock(handlerMutex());
    // std::exchange stores the new handler and returns the old one in one step under the same
    // lock.
    return std::exchange(currentHandler(), std::move(handler));
}

const char* IconName(Icon icon) {
    switch (icon) {
        case Icon::None:
            return "none";
        case Icon::Information:
            return "information";
        case Icon::Warning:
            return "warning";
        case Icon::Error:
            return "error";
        case Icon::Question:
            return "question";
    }
    return "none";
}

const char* AnswerName(Answer answer) {
    switch (answer) {
        case Answer::Ok:
            return "ok";
        case Answer::Cancel:
            return "cancel";
        case Answer::Yes:
            return "yes";
        case Answer::No:
            return "no";
        case Answer::Retry:
            return "retry";
    }
    return "ok";
}

const char* ButtonsName(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return "ok";
        case Buttons::OkCancel:
            return "okcancel";
        case Buttons::YesNo:
            return "yesno";
        case Buttons::YesNoCancel:
            return "yesnocancel";
        case Buttons::RetryCancel:
            return "retrycancel";
    }
    return "ok";
}

// The lambda captures this, so the object must stay at its address while installed; copying is
// deleted, and the destructor uninstalls it.
ScriptedMessages::ScriptedMessages(std::vector<Answer> answers)
    : answers_(answers.begin(), answers.end()) {
    previous_ = SetMessageHandler([this](const ShownMessage& m) {
        shown_.push_back(m);
        // Once the script is used up, each further message gets the first answer of its button
        // set, for example Retry for RetryCancel.
        if (answers_.empty()) {
            return FirstAnswer(m.buttons);
        }
        Answer a = answers_.front();
        answers_.pop_front();
        return a;
    });
}

// Putting previous_ back, rather than clearing the handler, lets an outer script answer again once
// an inner one ends; this unwinds correctly when scripts end in reverse order of creation.
ScriptedMessages::~ScriptedMessages() {
    SetMessageHandler(std::move(previous_));
}

std::vector<std::string> ScriptedMessages::texts() const {
    std::vector<std::string> out;
    for (const auto& m : shown_) {
        out.push_back(m.text);
    }
    return out;
}

}  // namespace vpx::ui
