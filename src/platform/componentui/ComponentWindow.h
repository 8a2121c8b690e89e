// A component library's own window: modal, rows laid out top to bottom (labels, choice groups,
// a read-only table, captioned fields with an optional unit list, a row of buttons). Every part
// is named, so tests find it as the toolkit's tests do. Texts are UTF-8.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cui {

// Whether the program runs the toolkit's event loop, so that a window can be shown.
bool WindowsAvailable();

enum class TButtonRole { Accept, Reject, Close };

class TComponentWindow {
public:
    TComponentWindow(const std::string& Name, const std::string& Title);
    ~TComponentWindow();
    TComponentWindow(const TComponentWindow&) = delete;
    TComponentWindow& operator=(const TComponentWindow&) = delete;

    void AddLabel(const std::string& Name, const std::string& Text, bool WordWrap = false);
    void SetLabel(const std::string& Name, const std::string& Text);
    // One radio button per choice, named NamePrefix + index; OnChoose runs after each choice.
    // Returns the group's number for Chosen.
    int AddChoices(const std::string& NamePrefix, const std::vector<std::string>& Choices,
                   std::function<void()> OnChoose);
    int Chosen(int Group) const;  // the chosen index, -1 for none
    // Read-only rows chosen whole; SelectRow -1 selects none.
    void AddTable(const std::string& Name, const std::vector<std::string>& Columns,
                  const std::vector<std::vector<std::string>>& Rows, int SelectRow);
    // A captioned edit, with a list of units beside it when Units is not empty.
    void AddField(const std::string& Caption, const std::string& EditName, const std::string& UnitName,
                  const std::vector<std::string>& Units);
    std::string FieldText(const std::string& EditName) const;
    std::string UnitText(const std::string& UnitName) const;
    void FocusField(const std::string& EditName);
    // Accept and Reject buttons end the window unless OnClick is given, which then decides.
    void AddButton(const std::string& Name, const std::string& Caption, TButtonRole Role,
                   std::function<void()> OnClick = {});
    void SetButtonEnabled(const std::string& Name, bool Enabled);

    // Shows the window modally; true when it was accepted.
    bool Run();
    void Accept();
    void Reject();
    // Rejects the window that runs now, if any (a library asked to close).
    static void RejectRunning();
    static bool AnyRunning();

private:
    struct TParts;
    std::unique_ptr<TParts> F;
};

}  // namespace cui
