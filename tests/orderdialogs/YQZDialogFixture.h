// The outside-medication dialog tests' session: the medication dialogs' session with the outside
// medications' demo data, and the dialog made as the launcher makes it for form 145.
#pragma once

#include <memory>
#include <string>

#include "MedDialogFixture.h"
#include "orderdialogs/fODMedYQZ.h"
#include "orderdialogs/uMedSelection.h"
#include "platform/ui/CheckLst.h"
#include "session/uCore.h"

namespace zelt::test {

inline std::string Response(const TfrmODMedYQZ& Dialog, const std::string& ID, int Instance = 1) {
    const TResponse* r = Dialog.Responses()->FindResponseByName(ID, Instance);
    return r ? r->IValue + "|" + r->EValue : "<none>";
}

class YQZDialogTest : public MedDialogTest {
protected:
    YQZDialogTest() {
        FHost.DataStore().LoadFixture("demo_outsidemeds");
        ForPatient(Galloway, PrimaryCareBlue);
    }
    ~YQZDialogTest() override { Free(); }

    TfrmODMedYQZ* CreateYQZ() {
        Free();
        SetOrderFormIDOnCreate(OD_MEDNONQZ);
        FYQZ = rtl::Create<TfrmODMedYQZ>(ui::Application);  // finished as the launcher finishes it
        SetOrderFormIDOnCreate(0);
        return FYQZ;
    }
    TfrmODMedYQZ* OpenYQZ(int Action, const std::string& ID) {
        TfrmODMedYQZ* dialog = CreateYQZ();
        dialog->SetupDialog(Action, ID);
        return dialog;
    }
    void Free() {
        if (!FYQZ) return;
        FYQZ->SetAbortOrder(true);
        delete FYQZ;
        FYQZ = nullptr;
    }
    // Selects the item of that caption in the list of all items and chooses it.
    void ChooseItem(TfrmODMedYQZ* Dialog, const std::string& Caption) {
        TMedSelection& lists = Dialog->Selection();
        int found = -1;
        for (int i = 0; i < lists.MedCount() && found < 0; ++i)
            if (lists.lstAllData(i) == Caption) found = i;
        ASSERT_GE(found, 0) << Caption;
        lists.ListViewEnter(Dialog->lstAll);
        Dialog->lstAll->SetItemIndex(found);
        Dialog->btnSelectClick();
    }
    void Tick(TfrmODMedYQZ* Dialog, const std::string& Statement) {
        for (int i = 0; i < Dialog->lbStatements->Items()->Count(); ++i)
            if ((*Dialog->lbStatements->Items())[i] == Statement) {
                Dialog->lbStatements->SetChecked(i, true);
                Dialog->ControlChange(Dialog->lbStatements);
                return;
            }
        ADD_FAILURE() << "no statement " << Statement;
    }
    std::string Statement(int Seq) {
        return Value("SELECT text FROM outside_med_statement WHERE seq = " + std::to_string(Seq));
    }

    TfrmODMedYQZ* FYQZ = nullptr;
};

}  // namespace zelt::test
