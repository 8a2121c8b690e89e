// The encounter dialog's tests: a record for PRIMARY CARE BLUE of GALLOWAY,TERRENCE, the dialog
// run through the modal handler, and the lookups and the provider question answered by the
// test's own steps.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "EncounterFixture.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/uVOK.h"

namespace zelt {
class TfrmVOKProvider;
class TfrmVOKOther;
class TfrmHFSearch;
class TfrmVOKBaseMain;
}  // namespace zelt

namespace zelt::test {

class VOKDialogTest : public EncounterTest {
protected:
    VOKDialogTest();
    ~VOKDialogTest() override;

    // A visit to PRIMARY CARE BLUE on 15 Dec 2026 10:30, the physician primary unless told not.
    void MakeRecord(TVOKData& Record, bool WithPrimary = true) const;
    // Runs UpdateVOK on the record; Act works the dialog each time the handler is asked (Round
    // counts from 0), answering what the handler returns (mrNone: the close box).
    bool Run(TVOKData& Record, bool SaveOnExit, const std::function<ui::TModalResult(TfrmEncounterFrame&, int Round)>& Act);
    // Checks the code line of that text on an item page's code list, as a click does.
    static void CheckLine(TfrmVOKBaseMain& Page, const std::string& Text, bool Checked = true);
    static int GridRowOf(TfrmVOKBaseMain& Page, const std::string& Narrative);

    std::function<ui::TModalResult(TfrmVOKProvider&)> FOnProvider;
    std::function<ui::TModalResult(TfrmVOKOther&)> FOnOther;
    std::function<ui::TModalResult(TfrmHFSearch&)> FOnHFSearch;
    int FProviderAsked = 0;
    std::vector<std::string> FProviderQuestions;
};

}  // namespace zelt::test
