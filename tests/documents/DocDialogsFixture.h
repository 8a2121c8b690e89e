// The document dialogs' tests: the document tests with every message box recorded and answered OK,
// and the form a modal handler got, as its class.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "DocumentsFixture.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace zelt::test {

template <typename T>
T& As(ui::TCustomForm& Form) {
    auto* form = dynamic_cast<T*>(&Form);
    if (!form) throw std::runtime_error("unexpected window " + Form.Caption());
    return *form;
}

class DocDialogs : public DocumentsTest {
protected:
    DocDialogs()
        : FBoxScope([this](const ui::TMessageBoxRequest& Request) {
              FBoxes.push_back(Request.Caption + ": " + Request.Text);
              return ui::mrOk;
          }) {}
    // The first document of the fixture's patient that fits the condition, '' when none does.
    std::string Ien(const std::string& Where) {
        return Query("SELECT ien FROM document WHERE dfn = 100001 AND " + Where + " ORDER BY ien LIMIT 1");
    }
    std::vector<std::string> FBoxes;  // "caption: text"

private:
    ui::TMessageBoxHandlerScope FBoxScope;
};

}  // namespace zelt::test
