#pragma once
// Message boxes: the user_prompt of the windows.

#include "common/user_prompt.h"

class QWidget;

namespace pelor {

class qt_prompt : public user_prompt {
  public:
    explicit qt_prompt(QWidget* parent = nullptr) : parent_(parent) {}
    void inform(const std::string& text, prompt_icon icon, const std::string& title) override;
    bool ask_yes_no(const std::string& text, prompt_icon icon, const std::string& title) override;
    bool ask_ok_cancel(const std::string& text, prompt_icon icon,
                       const std::string& title) override;

  private:
    QWidget* parent_;
};

} // namespace pelor
