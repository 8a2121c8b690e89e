// The main window's alert walk: the queued alerts one at a time, each under its own patient and on
// the page its follow-up names, with Next, renew, forward and removal; and the menu items, Next
// button and popup of the walk, the context link and the tools.
#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "frame/fAlertWalk.h"
#include "frame/fFrame.h"
#include "frame/fViewNotifications.h"
#include "graphs/fGraphData.h"
#include "graphs/fGraphs.h"
#include "labs/fLabTests.h"
#include "reminders/uReminders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "session/uOrPtf.h"

namespace zelt {

using ui::TMenuItem;

namespace {

// Steps through the queued alerts, bringing up the patient an alert belongs to before opening a
// page for it. mnuFileNextClick is the centre: the Next button, the popup's Continue, removal and
// the notification list all lead to it. It advances Notifications itself, so a caller must leave
// the queue one place before the alert it wants shown. A refused step either moves the queue back,
// so that the alert comes up again, or ends the walk and opens patient selection. StopAlertWalk
// resets the queue, button and menu items together. The menus and the status bar must exist before
// any of this runs.
constexpr const char* CRLF = "\r\n";

// A function-local static exists from the first call on, whichever code asks first. The reference
// lets SetAlertForwarder replace the function in place; while none is set it tests false, and
// mnuAlertForwardClick then only renews.
TAlertForwarder& Forwarder() {
    static TAlertForwarder forwarder;
    return forwarder;
}

// The visit as it was, to put back when the chart returns to the previous patient.
struct TEncounterSnapshot {
    // Copies the values out rather than keeping a reference, because the same Encounter object is
    // refilled for the next patient while the snapshot waits.
    explicit TEncounterSnapshot(const TEncounter& Visit)
        : Inpatient(Visit.Inpatient()), Location(Visit.Location()), DateTime(Visit.DateTime()),
          VisitCategory(Visit.VisitCategory()), Provider(Visit.Provider()), StandAlone(Visit.StandAlone()) {}
    // Goes before SetupPatient on the way back, so that the header and pages are set up from the
    // restored visit.
    void Restore(TEncounter& Visit) const {
        Visit.SetInpatient(Inpatient);
        Visit.SetLocation(Location);
        Visit.SetDateTime(DateTime);
        Visit.SetVisitCategory(VisitCategory);
        Visit.SetProvider(Provider);
        Visit.SetStandAlone(StandAlone);
    }
    bool Inpatient;
    int Location;
    double DateTime;
    char VisitCategory;
    int64_t Provider;
    bool StandAlone;
};

}  // namespace

// Hands back the function that was in place, so a caller can install its own for a while and then
// put the earlier one back.
TAlertForwarder SetAlertForwarder(TAlertForwarder Forward) {
    TAlertForwarder previous = std::move(Forwarder());
    Forwarder() = std::move(Forward);
    return previous;
}

// AlertData matters for follow-up 44 alone; for the other numbers the result depends on FollowUp
// only. CT_UNKNOWN means that no page is known, which mnuFileNextClick reports to the user,
// whereas CT_COVER is a real choice.
int AlertPageOf(int FollowUp, const std::string& AlertData) {
    switch (FollowUp) {
        case 3: case 14: case 57: case 68: return CT_LABS;
        case 6: case 12: case 26: case 32: case 33: case 37: case 42: case 45: case 47: case 48: case 50:
        case 59: case 60: case 61: case 62: case 64: case 65: case 72: case 73: case 74: case 75: case 78:
        case 79:
            return CT_ORDERS;
        case 22: case 25: case 53: case 69: case 70: case 71: return CT_REPORTS;
        case 23: case 27: case 30: case 63: case 66: case 902: return CT_CONSULTS;
        case 80: case 81: case 82: case 83: case 903: return CT_NOTES;
        case 901: return CT_DCSUMM;
        case 904: return CT_SURGERY;
        case 44: {
            // The package is the second '@' piece of the second '|' piece: "x|12@RARA" gives
            // "12@RARA", then "RARA", and so the Labs page. An unlisted package, or data without
            // these pieces, leads to the cover sheet.
            const std::string package = Piece(Piece(AlertData, '|', 2), '@', 2);
            if (package == "RARA") return CT_LABS;
            if (package == "KJYQ") return CT_CONSULTS;
            if (package == "JX") return CT_REPORTS;
            return CT_COVER;
        }
        case 67: return CT_COVER;
        default: return CT_UNKNOWN;
    }
}

// The text has two uses: it is put into the removal question, and being empty it marks an alert
// that may not be removed by hand. Follow-up 12 gives "Your Unsigned Orders alert for ..."; a
// number added here also enables the menu item for that alert.
std::string RemovableAlertType(int FollowUp) {
    switch (FollowUp) {
        case 6: return "Flagged Orders (for clarification)";
        case 12: return "Unsigned Orders";
        case 47: case 72: return "Expiring Medications";
        case 48: return "Unverified Medication Order";
        case 59: return "Unverified Order";
        case 64: return "Flagged Orderable Item (INPT)";
        case 65: return "Flagged Orderable Item (OUTPT)";
        default: return "";
    }
}

// ---- menus, button and popup

void TfrmFrame::BuildLinkAlertAndToolMenus() {
    // Makes an item without placing it in a menu, since some are inserted at a position and others
    // appended. A shortcut of 0 means none.
    auto item = [this](const char* Name, const std::string& Caption, ui::TShortCut ShortCut = 0) {
        auto* result = rtl::Create<TMenuItem>(this);
        result->SetName(Name);
        result->SetCaption(Caption);
        if (ShortCut) result->SetShortCut(ShortCut);
        return result;
    };
    mnuFileNext->OnClick = [this](rtl::TObject* Sender) { mnuFileNextClick(Sender); };
    mnuFileNotifRemove->OnClick = [this](rtl::TObject* Sender) { mnuFileNotifRemoveClick(Sender); };
    mnuFileViewNotifications = item("mnuFileViewNotifications", "View Patient's Notifications...");
    mnuFileViewNotifications->OnClick = [this](rtl::TObject* Sender) { mnuFileViewNotificationsClick(Sender); };
    // The position is looked up rather than fixed, so the item stays directly below
    // mnuFileNotifRemove even if items are added higher up in the File menu.
    mnuFile->Insert(mnuFile->IndexOf(mnuFileNotifRemove) + 1, mnuFileViewNotifications);

    mnuFileResumeContextSet = item("mnuFileResumeContextSet", "Set new context");
    mnuFileResumeContextSet->OnClick = [this](rtl::TObject* Sender) { mnuFileResumeContextSetClick(Sender); };
    Useexistingcontext1 = item("Useexistingcontext1", "Use existing context");
    Useexistingcontext1->OnClick = [this](rtl::TObject* Sender) { mnuFileResumeContextGetClick(Sender); };
    mnuFileResumeContext->Add(mnuFileResumeContextSet);
    mnuFileResumeContext->Add(Useexistingcontext1);
    mnuFileBreakContext->OnClick = [this](rtl::TObject* Sender) { mnuFileBreakContextClick(Sender); };

    popAlerts = rtl::Create<ui::TPopupMenu>(this);
    popAlerts->SetName("popAlerts");
    // Stays off until NextButtonMouseDown turns it on, so the popup does not open by itself before
    // the button has been pressed.
    popAlerts->SetAutoPopup(false);
    mnuAlertContinue = item("mnuAlertContinue", "Continue", ui::scCtrl | 'C');
    mnuAlertContinue->OnClick = [this](rtl::TObject* Sender) { mnuFileNextClick(Sender); };
    mnuAlertForward = item("mnuAlertForward", "Forward", ui::scCtrl | 'F');
    mnuAlertForward->OnClick = [this](rtl::TObject* Sender) { mnuAlertForwardClick(Sender); };
    mnuAlertRenew = item("mnuAlertRenew", "Renew", ui::scCtrl | 'R');
    mnuAlertRenew->OnClick = [this](rtl::TObject* Sender) { mnuAlertRenewClick(Sender); };
    for (TMenuItem* alertItem : {mnuAlertContinue, mnuAlertForward, mnuAlertRenew}) popAlerts->Items()->Add(alertItem);

    // the site's tools go above these, the user's geriatric-referral item below
    mnuToolsSep = item("mnuToolsSep", "-");
    mnuToolsGraphing = item("mnuToolsGraphing", "&Graphing...", ui::scCtrl | 'G');
    mnuToolsLabInfo = item("mnuToolsLabInfo", "&Lab Test Information...");
    mnuToolsGraphing->SetEnabled(false);  // until the graph settings are read
    mnuToolsGraphing->OnClick = [this](rtl::TObject*) { mnuToolsGraphingClick(); };
    mnuToolsLabInfo->OnClick = [](rtl::TObject*) { ExecuteLabInfo(); };
    // The item is taken out and appended again so that it ends up last. Starting from Digital
    // Signing and Options, as BuildMenus leaves them, the menu becomes separator, Graphing, Lab
    // Test Information, Options, Digital Signing. Remove only detaches the item, which is why it
    // can be added back.
    mnuTools->Remove(mnuToolsDigitalSigning);
    mnuTools->Insert(0, mnuToolsSep);
    mnuTools->Insert(1, mnuToolsGraphing);
    mnuTools->Insert(2, mnuToolsLabInfo);
    mnuTools->Add(mnuToolsDigitalSigning);
    mnuHelpContents->SetHint("help\\zelt.htm");
    mnuHelpContents->OnClick = [this](rtl::TObject* Sender) { ToolClick(Sender); };
}

void TfrmFrame::SetUpNextButton() {
    // one button for the session, set up afresh for every walk
    if (!FNextButton) {
        FNextButton = rtl::Create<ui::TBitBtn>(this);
        FNextButton->SetName("NextButton");
        // on the status bar itself: a button of the window there would reach past its client
        // area, give it scroll bars and lay every page out anew, narrower
        FNextButton->SetParent(stsArea);
    }
    FNextButton->SetCaption("&Next");
    FNextButton->SetPopupMenu(popAlerts);
    FPopupAllowed = false;
    popAlerts->SetAutoPopup(false);
    // The button covers the third status panel, so its left edge is the width of the two panels
    // before it. With the widths from BuildBody that is 200 + 224 = 424, and the button is 50
    // wide. The sum is taken afresh for each walk because the panels can have changed width.
    FNextButtonL = stsArea->Panels()->Items(0)->Width() + stsArea->Panels()->Items(1)->Width();
    FNextButton->SetBounds(FNextButtonL, 0, stsArea->Panels()->Items(2)->Width(), stsArea->ClientHeight());
    FNextButton->SetTabStop(true);
    FNextButton->SetTabOrder(1);
    FNextButton->OnClick = [this](rtl::TObject* Sender) { NextButtonClick(Sender); };
    FNextButton->OnMouseDown = [this](rtl::TObject* Sender, ui::TMouseButton, ui::TShiftState, int, int) {
        NextButtonMouseDown(Sender);
    };
    FNextButton->SetVisible(true);
    FNextButton->BringToFront();
}

// Also called by NextButtonClick, because a press from the keyboard brings a click without a
// mouse-down and would otherwise leave the popup turned off.
void TfrmFrame::NextButtonMouseDown(rtl::TObject*) {
    FPopupAllowed = true;
    popAlerts->SetAutoPopup(true);
}

void TfrmFrame::NextButtonClick(rtl::TObject*) {
    // A step can open dialogs, and these keep handling input while they wait. Without this test a
    // second click would start another step inside the first and move the queue twice.
    if (FProccessingNextClick) return;
    FProccessingNextClick = true;
    // Clears the flag on every way out, an exception included; left set, it would make the button
    // ignore all later clicks.
    rtl::TScopeExit restore([&] { FProccessingNextClick = false; });
    NextButtonMouseDown(nullptr);
    mnuFileNext->SetEnabled(true);
    mnuFileNextClick(FNextButton);
}

// Works at any point of a walk, also before a button was ever made. Clearing FNextButtonActive is
// what makes mnuFileViewNotificationsClick set the button up again for the next walk.
void TfrmFrame::StopAlertWalk() {
    Notifications->Clear();
    FNextButtonActive = false;
    if (FNextButton) FNextButton->SetVisible(false);
    stsArea->Panels()->Items(2)->SetBevel(ui::pbLowered);
    mnuFileNext->SetEnabled(false);
    mnuFileNotifRemove->SetEnabled(false);
}

// ---- the walk

std::vector<std::unique_ptr<TChangeItem>> TfrmFrame::SnapshotChanges() const {
    std::vector<std::unique_ptr<TChangeItem>> snapshot;
    for (const TChangeItemList* list : {&Changes->Documents(), &Changes->Orders(), &Changes->VOK()})
        for (const auto& item : *list)
            snapshot.push_back(std::make_unique<TChangeItem>(item->ItemType, item->ID, item->Text, item->GroupName,
                                                             item->SignState, item->ParentID, item->User,
                                                             item->OrderDG, item->DCOrder, item->Delay));
    return snapshot;
}

// Expects Patient to hold the new DFN and Encounter to have been cleared. The visit is filled
// before SetupPatient, so that the chart is set up with the new patient's location and provider.
void TfrmFrame::UpdatePatientInfoForAlert() {
    SeedEncounterFromInpatientStay();
    if (User->IsProvider()) Encounter->SetProvider(User->RUR());
    SetupPatient();
    // The test keeps a patient with several alerts from being listed more than once.
    if (FlaggedPTList && FlaggedPTList->IndexOf(Patient->DFN()) < 0) FlaggedPTList->Add(Patient->DFN());
}

// Ends in one of three ways: the alert's page is open under its own patient, the queue is back
// where it stood and the chart unchanged, or the walk is over and patient selection is open.
void TfrmFrame::mnuFileNextClick(rtl::TObject* Sender) {
    FDoNotChangeEncWindow = false;
    FOrderPrintForm = false;
    mnuFile->SetTag(0);
    // A copy, needed because Patient is given the new DFN further down; a refused context change
    // goes back to this value. It is empty when no patient was open.
    const std::string saveDFN = Patient->DFN();
    Notifications->Next();
    if (!Notifications->Active()) {
        // the queue is exhausted: the walk ends, and patient selection opens
        StopAlertWalk();
        mnuFileOpenClick(mnuFileNext);
        return;
    }
    const std::string newDFN = Notifications->DFN();
    if (newDFN != saveDFN) {
        bool allowed = true;
        int accessStatus = 0;
        // A step that comes from patient selection skips both questions. For other senders the
        // open pages are asked first and access to the patient second, so accessStatus is still 0
        // when a page was what refused.
        if (Sender != mnuFileOpen) {
            std::string reason;
            allowed = AllowContextChangeAll(reason);
            if (allowed) allowed = AllowAccessToSensitivePatient(newDFN, accessStatus);
        }
        if (!allowed) {
            // These two statuses end the whole walk and leave no patient selected. After any other
            // refusal the open chart stays, or selection opens if there was none.
            if (accessStatus == 2 || accessStatus == 3) {
                StopAlertWalk();
                Patient->SetDFN("");
                mnuFileOpenClick(mnuFileNext);
            } else if (!saveDFN.empty()) {
                // Undoes the Next above, so that pressing Next again offers the same alert instead
                // of passing over it.
                Notifications->Prior();
            } else {
                Notifications->Clear();
                Patient->SetDFN("");
                mnuFileOpenClick(mnuFileNext);
            }
            return;
        }
        // The new patient is loaded to be proposed to the shared context; the previous patient's
        // visit and unsigned work are let go only once the chart really moves on.
        TEncounterSnapshot visit(*Encounter);
        // Must be taken before the DFN changes: the context call below can set up the new patient,
        // and by then the unsigned work could no longer be copied.
        std::vector<std::unique_ptr<TChangeItem>> work = SnapshotChanges();
        RemindersStarted = false;
        Patient->SetDFN(newDFN);
        if (FCCOWInstalled && ctxContextor && ctxContextor->State() == rtl::csParticipating) {
            int response = 0;
            if (!AllowCCOWContextChange(response, newDFN)) {
                // Asked again after the call, because the user's answer may have ended the link. A
                // break that did end it lets the chart move on to the new patient; a cancel, or a
                // break with the link still there, returns to the previous one.
                const bool stillLinked = ctxContextor && ctxContextor->State() == rtl::csParticipating;
                if (response == rtl::urCancel || (response == rtl::urBreak && stillLinked)) {
                    // The context kept the previous patient: the chart returns to it whole, and
                    // this alert waits for the next Next.
                    Patient->SetDFN(saveDFN);
                    if (saveDFN.empty()) {
                        StopAlertWalk();
                        mnuFileOpenClick(mnuFileNext);
                        return;
                    }
                    if (response == rtl::urBreak) {
                        // the break set the new patient up; the previous one is set up again
                        visit.Restore(*Encounter);
                        SetupPatient();
                        RestoreChanges(work);
                        tabPage->SetTabIndex(PageIDToTab(NextTab));
                        tabPageChange(tabPage);
                    }
                    Notifications->Prior();
                    return;
                }
            }
        }
        // From here on there is no way back, so the previous patient's visit and unsigned work are
        // dropped now and no earlier. The new visit is filled in by UpdatePatientInfoForAlert,
        // which has to come after this.
        Encounter->Clear();
        Changes->Clear();
        if (FlagList) {
            // List and flag are emptied before they are read for the new patient, so nothing of
            // the previous patient's record flags can remain.
            FlagList->Clear();
            HasFlag = false;
            HasActiveFlg(FlagList.get(), HasFlag, newDFN);
        }
        UpdatePatientInfoForAlert();
    }
    // an alert is acted on only under its own patient
    if (Patient->DFN() != Notifications->DFN()) {
        Notifications->Prior();
        return;
    }
    stsArea->Panels()->Items(1)->SetText(Notifications->Text());
    FChangeSource = 2;
    tabPage->SetTabIndex(-1);
    tabPageChange(tabPage);
    // Set again at every step, since the next alert may be of a kind that cannot be removed by
    // hand.
    mnuFileNotifRemove->SetEnabled(!RemovableAlertType(Notifications->FollowUp()).empty());
    const int followUp = Notifications->FollowUp();
    int page = CT_COVER;
    // Follow-ups that need a message, a deletion or the alert's data have a case of their own; the
    // rest take their page from AlertPageOf.
    switch (followUp) {
        case 904:
            if (TabExists(CT_SURGERY)) {
                page = CT_SURGERY;
            } else {
                // The general fallback below would open the cover sheet without a word; this case
                // tells the user why the alert's own page does not appear.
                InfoBox("This notification must be processed using the Surgery tab, " + std::string(CRLF) +
                            "which is not currently available to you.",
                        "Surgery Tab Not Available", ui::MB_OK);
            }
            break;
        case 73:
            if (Notifications->AlertData().empty()) Notifications->Delete();
            page = CT_ORDERS;
            break;
        case 44: page = AlertPageOf(followUp, Notifications->AlertData()); break;
        case 67: {
            rtl::TStringList text;
            text.Assign(&GetNotificationFollowUpText(Patient->DFN(), 67, Notifications->AlertData()));
            // The title comes from the first '^' piece of the record: "a:b:c^id" gives "b:c".
            const std::string title = Piece(Piece(Notifications->RecordID(), '^', 1), ':', 2) + ":" +
                                      Piece(Piece(Notifications->RecordID(), '^', 1), ':', 3);
            ReportBox(&text, title, true);
            // Comes after the report box, so the alert is still there if fetching or showing its
            // text fails with an exception.
            Notifications->Delete();
            break;
        }
        default:
            page = AlertPageOf(followUp, "");
            if (page == CT_UNKNOWN) {
                InfoBox("Unable to process the follow up action for this notification",
                        "Follow Up Action Not Implemented", ui::MB_OK);
                page = CT_COVER;
            }
    }
    // A page can be known and still have no tab for this user; the cover sheet then takes its
    // place.
    if (!TabExists(page)) page = CT_COVER;
    tabPage->SetTabIndex(PageIDToTab(page));
    tabPageChange(tabPage);
}

// Repeats the checks behind the enabled state of the menu item, so a call from elsewhere cannot
// remove an alert of another kind.
void TfrmFrame::mnuFileNotifRemoveClick(rtl::TObject*) {
    if (!Notifications->Active()) return;
    const std::string alertType = RemovableAlertType(Notifications->FollowUp());
    if (alertType.empty()) return;
    const std::string question =
        "This action will delete the alert you are currently processing; the alert will " + std::string(CRLF) +
        "disappear automatically when all orders have been acted on, but this action may" + CRLF +
        "be used to remove the alert if some orders are to be left unchanged." + CRLF + CRLF + "Your " +
        alertType + " alert for " + Patient->Name() + " will be deleted!" + CRLF + CRLF + "Are you sure?";
    if (InfoBox(question, "Remove Current Alert", ui::MB_YESNO) != ui::IDYES) return;
    Notifications->DeleteForCurrentUser();
    // Looks ahead to see whether an alert is left. If there is none, the question below is not
    // asked and the walk simply ends.
    Notifications->Next();
    if (!Notifications->Active() ||
        InfoBox("Stop processing notifications?", "Currently Processing Notifications", ui::MB_YESNO) != ui::IDNO) {
        StopAlertWalk();
        return;
    }
    // Takes the look-ahead back, because mnuFileNextClick advances the queue itself; without this
    // the alert just found would be skipped.
    Notifications->Prior();
    mnuFileNextClick(mnuFileNotifRemove);
}

void TfrmFrame::mnuAlertRenewClick(rtl::TObject*) {
    const std::string xqaid = Piece(Notifications->RecordID(), '^', 2);
    if (!xqaid.empty()) RenewAlert(xqaid);
}

// The ID is read once, before renewing, so both steps work on the same alert. The forwarder gets
// the first two '^' pieces swapped: "A^B" goes out as "B^A".
void TfrmFrame::mnuAlertForwardClick(rtl::TObject* Sender) {
    const std::string recordID = Notifications->RecordID();
    if (recordID.empty()) return;
    mnuAlertRenewClick(Sender);
    if (Forwarder()) Forwarder()(Piece(recordID, '^', 2) + "^" + Piece(recordID, '^', 1));
}

void TfrmFrame::mnuFileViewNotificationsClick(rtl::TObject*) {
    ShowPatientNotifications([this](rtl::TObject* Sender) {
        // A walk already under way keeps its button, and the chosen notification is simply the
        // next step in it.
        if (!FNextButtonActive) {
            SetUpNextButton();
            FNextButtonActive = true;
            mnuFileNext->SetEnabled(true);
        }
        mnuFileNextClick(Sender);
    });
}

}  // namespace zelt

namespace zelt {

// The context to graph comes in through the menu item's Hint, and the window is kept between
// calls. It is reused as long as the patient is the same and built anew for another one.
void TfrmFrame::mnuToolsGraphingClick() {
    if (!Patient || Patient->DFN().empty()) return;
    const ui::TCursor cursor = ui::Screen->Cursor();
    ui::Screen->SetCursor(ui::crHourGlass);
    // Puts the cursor back on each return below. When the method calls itself, the inner call
    // restores the hourglass it found and the outer one then restores the original.
    rtl::TScopeExit restore([cursor] { ui::Screen->SetCursor(cursor); });
    const std::string context = mnuToolsGraphing->Hint();
    // The context counts for one opening only; left in place, it would be applied again the next
    // time the user picks Graphing from the menu.
    mnuToolsGraphing->SetHint("");
    const std::string caption = "ZELT Graphing - Patient: " + MixedCase(Patient->Name());
    if (!GraphFloat) {
        auto* window = new TfrmGraphs(this);
        if (window->SetupFailed()) {
            // GraphFloat has not been assigned yet, so a failed setup leaves it null and the next
            // click tries again from the start.
            delete window;
            return;
        }
        GraphFloat = window;
        window->OnClosed = [this] { FGraphFloatActive = false; };
        // Forgets the window when it is destroyed from outside this method as well, so that a
        // later click does not use a dangling pointer.
        window->OnDestroyed = [this] {
            GraphFloat = nullptr;
            FGraphFloatActive = false;
        };
        window->SetFloating(true);
        window->Initialize();
        window->SetCaption(caption);
        window->SetBorderStyle(ui::bsSizeable);
        window->ContextItem = context;
        window->Show();
        FGraphFloatActive = true;
        return;
    }
    GraphFloat->SetCaption(caption);
    GraphFloat->ContextItem = context;
    if (GraphFloat->SetupFailed()) return;
    // The DFN of the loaded graph data is read from the panel's hint. Without graph data this is
    // false, and the window is rebuilt.
    const bool samePatient = frmGraphData && frmGraphData->pnlData->Hint() == Patient->DFN();
    if (FGraphFloatActive && samePatient) {
        if (context.size() > 1) {
            GraphFloat->Close();
            GraphFloat->Show();
        }
        GraphFloat->BringToFront();
    } else if (!samePatient) {
        GraphFloat->InitialRetain();
        delete GraphFloat;
        GraphFloat = nullptr;
        // The hint was cleared above, so the context is put back for the inner call to read.
        // GraphFloat is null by now, so that call takes the branch that creates a window and does
        // not come here again.
        mnuToolsGraphing->SetHint(context);
        mnuToolsGraphingClick();
        return;
    } else {
        GraphFloat->Show();
    }
    FGraphFloatActive = true;
}

}  // namespace zelt
