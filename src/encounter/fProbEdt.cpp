#include "encounter/fProbEdt.h"

#include <cmath>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "encounter/fProbCmt.h"
#include "encounter/rProbs.h"
#include "encounter/uProbs.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

struct TRegisterProblemDialog {
    TRegisterProblemDialog() { SpecifyFormIsNotADialog("TfrmdlgProb"); }
} RegisterProblemDialog;

template <class T>
T* Place(TfrmdlgProb* Form, const char* Name, int Left, int Top, int Width, int Height) {
    T* control = rtl::Create<T>(Form);
    control->SetName(Name);
    control->SetParent(Form);
    control->SetBounds(Left, Top, Width, Height);
    return control;
}

std::string Line(const std::string& Field, const std::string& Value) { return "NEW" + v + Field + v + Value; }

}  // namespace

TfrmdlgProb::TfrmdlgProb(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmdlgProb");
    SetBorderStyle(ui::bsNone);
    SetClientSize(560, 330);
    lblAct = Place<ui::TLabel>(this, "lblAct", 8, 6, 120, 16);
    edProb = Place<ui::TEdit>(this, "edProb", 8, 24, 540, 21);
    edProb->SetReadOnly(true);
    edProb->SetHint("Problem Name");
    rgStatus = Place<ui::TRadioGroup>(this, "rgStatus", 8, 54, 130, 64);
    rgStatus->SetCaption("Status");
    rgStatus->Items()->Add("Active");
    rgStatus->Items()->Add("Inactive");
    // in the status group Return files the problem
    rgStatus->OnEnter = [this](rtl::TObject*) { bbFile->SetDefault(true); };
    rgStatus->OnClick = [this](rtl::TObject*) {
        rgImmediacy->SetVisible(rgStatus->ItemIndex() != 1);
        fChanged = true;
    };
    rgImmediacy = Place<ui::TRadioGroup>(this, "rgImmediacy", 146, 54, 130, 80);
    rgImmediacy->SetCaption("Immediacy");
    rgImmediacy->Items()->Add("Acute");
    rgImmediacy->Items()->Add("Chronic");
    rgImmediacy->Items()->Add("<unknown>");
    rgImmediacy->OnClick = [this](rtl::TObject*) { fChanged = true; };
    lblOnset = Place<ui::TLabel>(this, "lblOnset", 290, 58, 90, 16);
    lblOnset->SetCaption("Date of Onset:");
    edOnset = Place<ui::TEdit>(this, "edOnset", 384, 54, 164, 21);
    edOnset->OnChange = [this](rtl::TObject*) { fChanged = true; };
    lblProv = Place<ui::TLabel>(this, "lblProv", 290, 86, 258, 16);
    lstComments = Place<TQBListBox>(this, "lstComments", 8, 142, 540, 120);
    lstComments->SetPieces("1,2");
    bbAddComment = Place<ui::TButton>(this, "bbAddComment", 8, 268, 110, 25);
    bbAddComment->SetCaption("Add comment");
    bbAddComment->SetHint("Add a new comment");
    bbAddComment->OnClick = [this](rtl::TObject*) {
        const std::string answer = NewComment();
        if (std::atoi(Piece(answer, '^', 1).c_str()) > 0 && !Piece(answer, '^', 3).empty())
            AddComment(Piece(answer, '^', 3));
    };
    bbRemoveComment = Place<ui::TButton>(this, "bbRemoveComment", 124, 268, 110, 25);
    bbRemoveComment->SetCaption("Remove comment");
    bbRemoveComment->SetHint("Remove selected comment");
    bbRemoveComment->OnClick = [this](rtl::TObject*) { RemoveComment(lstComments->ItemIndex()); };
    bbQuit = Place<ui::TButton>(this, "bbQuit", 392, 300, 75, 25);
    bbQuit->SetCaption("Cancel");
    bbQuit->SetHint("Cancel problem update...");
    bbQuit->OnClick = [this](rtl::TObject*) { bbQuitClick(); };
    bbFile = Place<ui::TButton>(this, "bbFile", 473, 300, 75, 25);
    bbFile->SetCaption("OK");
    bbFile->SetHint("Submit problem update...");
    bbFile->OnClick = [this](rtl::TObject*) {
        try {
            bbOKClick();
        } catch (...) {
            if (ui::Application) ui::Application->HandleException(this);
        }
    };
}

TfrmdlgProb::~TfrmdlgProb() { ProbRec.reset(); }

void TfrmdlgProb::DefaultLines(rtl::TStringList& Lines) const {
    const std::string& s = subjProb;
    std::string icd = Piece(s, '^', 3);
    if (icd.find("ICD-9-CM") != std::string::npos) {
        const size_t blank = icd.find(' ');
        icd = blank == std::string::npos ? std::string() : icd.substr(blank + 1, icd.find(')', blank) - blank - 1);
    }
    const std::string provider =
        Encounter ? std::to_string(Encounter->Provider()) + "^" + Encounter->ProviderName() : std::string("^");
    const bool verified = !(PLUser && PLUser->usVerifyTranscribed) || (PLUser && PLUser->usPrimeUser);
    const double when = Encounter ? std::floor(Encounter->DateTime()) : 0;
    Lines.Add(Line(".01", Piece(s, '^', 4).empty() ? "^" : Piece(s, '^', 4) + "^" + icd));
    Lines.Add(Line(".05", "^" + Piece(Piece(s, '^', 2), '|', 1)));
    Lines.Add(Line(".08", TPLPt::Today()));
    Lines.Add(Line(".12", "A^ACTIVE"));
    Lines.Add(Line(".13", ""));
    Lines.Add(Line("1.01", Piece(s, '^', 1) + "^" + Piece(Piece(s, '^', 2), '|', 1)));
    Lines.Add(Line("1.02", verified ? "P" : "T"));
    for (const char* field : {"1.03", "1.04", "1.05"}) Lines.Add(Line(field, provider));
    Lines.Add(Line("1.06", PLUser ? PLUser->usService : std::string()));
    Lines.Add(Line("1.07", ""));
    Lines.Add(Line("1.08", Encounter && !(Patient && Patient->Inpatient()) ? std::to_string(Encounter->Location())
                                                                            : std::string()));
    Lines.Add(Line("1.09", TPLPt::Today()));
    for (const char* field : {"1.1", "1.11", "1.12", "1.13"}) Lines.Add(Line(field, "0^NO"));
    Lines.Add(Line("1.14", ""));
    for (const char* field : {"1.15", "1.16", "1.17", "1.18"}) Lines.Add(Line(field, "0^NO"));
    if (!Piece(s, '^', 6).empty()) Lines.Add(Line("80001", Piece(s, '^', 6) + "^" + Piece(s, '^', 6)));
    if (!Piece(s, '^', 7).empty())
        Lines.Add(Line("80002", Piece(Piece(s, '^', 7), '|', 1) + "^" + Piece(Piece(s, '^', 7), '|', 1)));
    Lines.Add(Line("80201", when > 0 ? std::to_string(static_cast<long long>(when)) + "^" +
                                           FormatWQDateTime("mmm dd yyyy", when)
                                     : std::string()));
    Lines.Add(Line("80202", Encounter ? Encounter->GetICDVersion() : std::string("10D^ICD-10-CM")));
}

bool TfrmdlgProb::Setup() {
    static const char* const Acts[] = {"Adding", "Editing:", "Comment Edit", "Remove Problem:"};
    lblAct->SetCaption(Reason == 'A' ? Acts[0] : Reason == 'E' ? Acts[1] : Reason == 'C' ? Acts[2] : Acts[3]);
    const bool full = Reason == 'A' || Reason == 'E';
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{rgStatus, rgImmediacy, edOnset, bbRemoveComment})
        control->SetEnabled(full);
    if (Reason == 'R') bbFile->SetCaption("Remove");
    edProb->SetText(Piece(Piece(subjProb, '^', 2), '|', 1));
    if (!Piece(subjProb, '|', 2).empty()) FSearchString = Piece(subjProb, '|', 2);
    FLines.Clear();
    if (Reason == 'A') {
        DefaultLines(FLines);
    } else {
        problemIFN = Piece(subjProb, '^', 1);
        EditLoad(&FLines, problemIFN);
    }
    if (FLines.Count() == 0) {
        InfoBox("No Data on Host for problem " + problemIFN, "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return false;
    }
    ProbRec = std::make_unique<TProbRec>(&FLines);
    ProbRec->fPIFN = problemIFN;
    ProbRec->fEntBy->DHCPtoKeyVal(std::to_string(User ? User->RUR() : 0) + "^" + (User ? User->Name() : ""));
    if (Encounter)
        ProbRec->fRecBy->DHCPtoKeyVal(std::to_string(Encounter->Provider()) + "^" + Encounter->ProviderName());
    edOnset->SetText(ProbRec->DateOnsetStr());
    rgStatus->SetItemIndex(ProbRec->GetStatus() == "A" ? 0 : 1);
    rgImmediacy->SetVisible(ProbRec->GetStatus() == "A");
    const std::string priority = ProbRec->GetPriority();
    rgImmediacy->SetItemIndex(priority == "A" ? 0 : priority == "C" ? 1 : 2);
    lblProv->SetCaption("Resp Provider: " + ProbRec->fRespProv->extern_);
    lstComments->Clear();
    FCommentRemoved.clear();
    for (const auto& comment : ProbRec->fComments) {
        lstComments->Items()->Add(comment->ExtDateAdd() + "^" + comment->Narrative + "^" + comment->AuthorID);
        FCommentRemoved.push_back(false);
    }
    FOldComments = ProbRec->CommentCount();
    bbAddComment->SetEnabled(!ProbRec->CmtIsXHTML());
    fChanged = Reason == 'A';
    return true;
}

void TfrmdlgProb::AddComment(const std::string& Text) {
    lstComments->Items()->Add(FormatWQDateTime("mmm dd yyyy", WQNow()) + "^" + Text + "^" +
                              std::to_string(User ? User->RUR() : 0));
    FCommentRemoved.push_back(false);
    fChanged = true;
}

void TfrmdlgProb::RemoveComment(int Index) {
    if (Index < 0 || Index >= static_cast<int>(FCommentRemoved.size())) return;
    // the line keeps its text on screen; the flag, not the text, marks it removed
    FCommentRemoved[static_cast<size_t>(Index)] = true;
    fChanged = true;
}

bool TfrmdlgProb::BadDates() {
    const std::string onset = edOnset->Text();
    auto format = [](const std::string& Name) {
        InfoBox("Dates must be in format m/d/yy, m/d/yyyy, m/d, m/yyyy, yyyy, T+d or T-d\r\n" + Name +
                    " is formatted improperly.\r\n     Please check the other dates as well.",
                "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return true;
    };
    if (!onset.empty() && DateStringOK(onset) == "ERROR") return format("Onset");
    if (!onset.empty() && StrToWQDateTime(onset) > WQNow()) {
        InfoBox("Onset dates in the future are not allowed.", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return true;
    }
    return false;
}

void TfrmdlgProb::bbOKClick() {
    if (Reason != 'R' && rgStatus->ItemIndex() < 0) {
        InfoBox("Status and Responsible Provider are required.", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    if (BadDates()) return;
    // a fresh record at each OK: a second OK after a refusal sends each new comment once
    ProbRec = std::make_unique<TProbRec>(&FLines);
    ProbRec->fPIFN = problemIFN;
    ProbRec->fEntBy->DHCPtoKeyVal(std::to_string(User ? User->RUR() : 0) + "^" + (User ? User->Name() : ""));
    if (Encounter)
        ProbRec->fRecBy->DHCPtoKeyVal(std::to_string(Encounter->Provider()) + "^" + Encounter->ProviderName());
    if (Reason == 'A' || Reason == 'E') {
        ProbRec->SetStatus(rgStatus->ItemIndex() == 1 ? "I" : "A");
        ProbRec->SetPriority(rgImmediacy->ItemIndex() == 0 ? "A" : rgImmediacy->ItemIndex() == 1 ? "C" : "@");
        ProbRec->SetOnsetDatStr(edOnset->Text());
        if (rgStatus->ItemIndex() == 1) ProbRec->SetResDatStr("T");
    }
    ProbRec->SetModDatStr("T");
    if (RequestKZQY) {
        ProbRec->fKZQYRequested->DHCPtoKeyVal("1^True");
        if (!KZQYComment.empty()) ProbRec->fKZQYComment->DHCPtoKeyVal(KZQYComment + "^" + KZQYComment);
    }
    const int lines = lstComments->Count();
    for (int i = 0; i < lines; ++i) {
        const std::string line = lstComments->Items()->Strings(i);
        const bool removed = FCommentRemoved[static_cast<size_t>(i)];
        if (i < FOldComments) {
            if (removed) ProbRec->fComments[static_cast<size_t>(i)]->Narrative.clear();
        } else if (!removed && !Piece(line, '^', 2).empty()) {
            ProbRec->AddNewComment(Piece(line, '^', 2));
        }
    }
    rtl::TStringList reply;
    const std::string facility = PLPt ? PLPt->PtQZMC : std::string();
    if (Reason == 'A') {
        AddSave(&reply, PLPt ? PLPt->GetKJWDFN(Patient ? Patient->DFN() : "", Patient ? Patient->Name() : "") : "",
                facility, ProbRec->GetFilerObject(), FSearchString, pProviderID);
    } else if (Reason == 'R') {
        std::string comment;
        for (int i = lines - 1; i >= FOldComments && comment.empty(); --i)
            if (!FCommentRemoved[static_cast<size_t>(i)]) comment = Piece(lstComments->Items()->Strings(i), '^', 2);
        ProblemDelete(&reply, ProbRec->fPIFN, facility, comment, User ? User->RUR() : 0);
    } else {
        EditSave(&reply, problemIFN, facility, PLUser && PLUser->usPrimeUser ? "1" : "", FSearchString,
                 ProbRec->GetFilerObject(), User ? User->RUR() : 0);
    }
    if (reply.Count() == 0) {
        InfoBox("Broker time out filing on Host. Try again in a moment or cancel", "Information", ui::MB_OK);
        return;
    }
    if (reply[0] != "1") {
        InfoBox("Unable to lock record for filing on Host. Try again in a moment or cancel", "Information", ui::MB_OK);
        return;
    }
    fChanged = true;
    if (Changes) Changes->SetRefreshCoverPL(true);
    if (RequestKZQY) SendTermRequest();
    RequestKZQY = false;
    Close(true);
}

// The request that the free text typed become a lexicon term; the problem stands even when the
// request cannot go out.
void TfrmdlgProb::SendTermRequest() {
    const std::string name = Patient ? Patient->Name() : std::string();
    const std::string ssn = Patient ? Patient->SSN() : std::string();
    const std::string patient = name + " (" + name.substr(0, 1) + (ssn.size() > 4 ? ssn.substr(ssn.size() - 4) : ssn) + ")";
    const std::string reply =
        ProblemKZQYBulletin(FSearchString, Piece(ProbRec->fRespProv->GetDHCPField(), '^', 1), patient, KZQYComment);
    if (Piece(reply, '^', 1) != "1")
        InfoBox("Your KZQY Request bulletin for " + FSearchString + " could not be generated: \r\n\r\n" +
                    Piece(reply, '^', 2) + "\r\n\r\nPlease contact IRM.",
                "Bulletin Failed!", ui::MB_OK | ui::MB_ICONERROR);
}

void TfrmdlgProb::bbQuitClick() {
    FCanQuit = !fChanged || FSilent ||
               InfoBox("Discard changes?", "Add/Edit a Problem", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES;
    if (FCanQuit) Close(false);
}

void TfrmdlgProb::Close(bool Filed) {
    ProbRec.reset();
    SetVisible(false);
    if (OnClosed) OnClosed(Filed);
}

}  // namespace zelt
