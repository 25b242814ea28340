#pragma once
// Message boxes and questions, seen from the rules: the windows answer them with real
// boxes, the command-line tool and the tests with scripted answers.

#include <deque>
#include <string>
#include <vector>

namespace pelor {

enum class prompt_icon { none, information, question, warning, critical };

class user_prompt {
  public:
    virtual ~user_prompt() = default;
    // An OK box.
    virtual void inform(const std::string& text, prompt_icon icon, const std::string& title) = 0;
    // Yes/No; true for Yes.
    virtual bool ask_yes_no(const std::string& text, prompt_icon icon,
                            const std::string& title) = 0;
    // OK/Cancel; true for OK.
    virtual bool ask_ok_cancel(const std::string& text, prompt_icon icon,
                               const std::string& title) = 0;
};

// Answers from a script, and remembers what was shown; for tests and the command line.
class scripted_prompt : public user_prompt {
  public:
    struct shown {
        std::string kind; // "inform", "yes_no", "ok_cancel"
        std::string text;
        std::string title;
    };
    std::deque<bool> answers; // consumed in order; an empty script answers `fallback`
    bool fallback = false;
    std::vector<shown> log;

    void inform(const std::string& text, prompt_icon, const std::string& title) override {
        log.push_back({"inform", text, title});
    }
    bool ask_yes_no(const std::string& text, prompt_icon, const std::string& title) override {
        log.push_back({"yes_no", text, title});
        return next();
    }
    bool ask_ok_cancel(const std::string& text, prompt_icon, const std::string& title) override {
        log.push_back({"ok_cancel", text, title});
        return next();
    }

  private:
    bool next() {
        if (answers.empty()) return fallback;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};

} // namespace pelor
