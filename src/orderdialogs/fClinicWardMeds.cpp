/*
 * Decides whether clinic orders belong to the clinic or to the patient's ward, asking the user
 * where that is open. The public entry points fill AQuestion, AskIfNeeded looks up the ward and
 * shows the form if needed, and the buttons write the answer back to AQuestion.SelectedLoc.
 * Because that state is shared by the whole file, each entry point resets it first and a second
 * question must not start while one is open. The version that takes an order list also sends the
 * answer to the host.
 */
#include "orderdialogs/fClinicWardMeds.h"

#include <algorithm>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// One question at a time, on the main thread: the state of the one being asked.
struct TQuestion {
    int ClinicLoc = 0;
    std::string ClinicName;
    int WardLoc = 0;
    std::string WardName, Service;
    int SelectedLoc = 0;
    std::string MsgSw;  // "L" where to give, "P" where to print
};
TQuestion AQuestion;

void AskIfNeeded() {
    // The clinic is preset as the answer: it stands when no question is needed, and also if the
    // form closes without either button.
    AQuestion.SelectedLoc = AQuestion.ClinicLoc;
    AQuestion.WardLoc = 0;
    AQuestion.WardName.clear();
    CurrentLocationForPatient(Patient ? Patient->DFN() : std::string(), AQuestion.WardLoc, AQuestion.WardName,
                              AQuestion.Service);
    const bool print = AQuestion.MsgSw == "P";
    // For administration there is nothing to choose without a ward, or when ward and clinic are
    // the same location. With clinic 12 and ward 0 or 12 the answer is 12 at once; with ward 30
    // the form appears.
    if (!print && (AQuestion.WardLoc <= 0 || AQuestion.WardLoc == AQuestion.ClinicLoc)) return;
    auto form = rtl::CreateUnique<TfrmClinicWardMeds>(nullptr);
    if (print) {
        form->stxtLine1->SetCaption("The patient has been admitted to Ward :" + AQuestion.WardName);
        form->stxtLine2->SetCaption("Should the orders be printed using the new location?");
        form->stxtLine3->SetCaption("");
    } else {
        form->stxtLine1->SetCaption("This patient is currently admitted to ward :" + AQuestion.WardName);
        form->stxtLine2->SetCaption("These orders are written at clinic :" + AQuestion.ClinicName);
        form->stxtLine3->SetCaption("Where do you want the orders administered?");
    }
    int widest = 0;
    for (ui::TStaticText* line : {form->stxtLine1, form->stxtLine2, form->stxtLine3})
        widest = std::max(widest, TextWidthByFont(line->Font(), line->Caption()));
    // Fits the form to its longest line: a widest text of 300 with the labels at left 8 gives 300
    // + 25 + 8 + 15 = 348.
    form->SetClientWidth(widest + 25 + form->stxtLine1->Left() + 15);
    form->ShowModal();
}

}  // namespace

TfrmClinicWardMeds::TfrmClinicWardMeds(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmClinicWardMeds");
    SetCaption("Patient Location");
    // Takes away the title bar's buttons, which leaves Clinic and Ward as the visible ways to
    // answer.
    SetBorderIcons(0);
    SetPosition(ui::poMainFormCenter);
    SetClientSize(360, 112);
    stxtLine1 = ui::Place<ui::TStaticText>(this, this, "stxtLine1", 8, 8, 340, 17);
    stxtLine2 = ui::Place<ui::TStaticText>(this, this, "stxtLine2", 8, 28, 340, 17);
    stxtLine3 = ui::Place<ui::TStaticText>(this, this, "stxtLine3", 8, 48, 340, 17);
    btnClinic = ui::Place<ui::TButton>(this, this, "btnClinic", 8, 78, 75, 25);
    btnClinic->SetCaption("Clinic");
    btnClinic->SetAnchors(ui::akLeft | ui::akBottom);
    btnWard = ui::Place<ui::TButton>(this, this, "btnWard", 92, 78, 75, 25);
    btnWard->SetCaption("Ward");
    btnWard->SetAnchors(ui::akLeft | ui::akBottom);
    btnClinic->OnClick = [this](rtl::TObject*) {
        AQuestion.SelectedLoc = AQuestion.ClinicLoc;
        SetModalResult(ui::mrOk);
    };
    btnWard->OnClick = [this](rtl::TObject*) {
        AQuestion.SelectedLoc = AQuestion.WardLoc;
        SetModalResult(ui::mrOk);
    };
}

int TfrmClinicWardMeds::ClinicOrWardLocation(int AClinicLoc) {
    AQuestion = {};
    AQuestion.ClinicLoc = AClinicLoc;
    AQuestion.ClinicName = Encounter ? Encounter->LocationName() : std::string();
    AQuestion.MsgSw = "L";
    AskIfNeeded();
    return AQuestion.SelectedLoc;
}

void TfrmClinicWardMeds::ClinicOrWardLocation(const rtl::TStrings* AOrderList, int AClinicLoc, int& AOutLoc,
                                              const std::string& AClinicName) {
    AQuestion = {};
    AQuestion.ClinicLoc = AClinicLoc;
    AQuestion.ClinicName = AClinicName;
    AQuestion.MsgSw = "L";
    AskIfNeeded();
    // With no orders nothing is sent and AOutLoc keeps the caller's value, although the question
    // may already have been shown.
    if (!AOrderList || AOrderList->Count() == 0) return;
    rtl::TStringList moves;
    // Each move pairs the order's ID with the chosen place: "1234^..." and location 45 give
    // "1234^45". The orders are sent when the clinic was chosen too.
    for (int i = 0; i < AOrderList->Count(); ++i)
        moves.Add(Piece((*AOrderList)[i], '^', 1) + "^" + std::to_string(AQuestion.SelectedLoc));
    rpcChangeOrderLocation(&moves);
    AOutLoc = AQuestion.SelectedLoc;
}

int TfrmClinicWardMeds::SelectPrintLocation(int AClinicLoc) {
    AQuestion = {};
    AQuestion.ClinicLoc = AClinicLoc;
    AQuestion.MsgSw = "P";
    AskIfNeeded();
    return AQuestion.SelectedLoc;
}

bool TfrmClinicWardMeds::rpcIsPatientOnWard(const std::string& DFN) {
    // Just piece 1 of the reply counts; an empty reply reads as not on a ward.
    return Piece(sCallV("QBWDX1 PATWARD", {DFN}), '^', 1) == "1";
}

void TfrmClinicWardMeds::rpcChangeOrderLocation(const rtl::TStrings* AOrderLocList) {
    CallV("QBWDX CHANGE", {AOrderLocList, Patient ? Patient->DFN() : std::string(), "1"});
}

}  // namespace zelt
