// The notes page in the main window against the host's demo notes, signed on as the physician
// TALLIS,MAREN: the page shown for ASHFORD,MIRA J, its tree by note, and what the host was asked.
#pragma once

#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "documents/fNotes.h"

namespace ui {
class TTreeNode;
}

namespace zelt::test {

inline constexpr const char* NotesPatient = "100001";

class NotesPage : public MainWindow {
protected:
    NotesPage();

    // Signs on, chooses the patient and shows the Notes tab; waits until its tree is filled.
    void ShowNotes(const std::string& DFN = NotesPatient);
    TfrmNotes& Page() const { return *frmNotes; }
    // Each node as its level in dots, its ID and its caption.
    std::vector<std::string> Shape() const;
    ui::TTreeNode* Node(const std::string& ID) const;
    void Select(const std::string& ID);
    std::string NoteText() const;
    // The first parameter of every call of that name.
    std::vector<std::string> FirstParams(const std::string& Name) const;
};

}  // namespace zelt::test
