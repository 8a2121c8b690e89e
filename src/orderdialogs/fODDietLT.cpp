/*
 * Offers a late tray after a diet order has missed a meal's cut-off, and places the order for it.
 * LateTrayCheck takes the start and the meal from the diet order's responses and hands them to
 * CheckLateTray, which finds the cut-off window, keeps the tray times after the tested time and
 * shows the form. The answers come back in TLateTrayFields, where a LateMeal of '\0' means no
 * tray. LateTrayOrder is a separate step that takes those fields. Clock times are fractions of a
 * date-time value and are compared as whole HHMMSS numbers.
 */
#include "orderdialogs/fODDietLT.h"

#include <cmath>
#include <memory>

#include "chart/uChartFrame.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orders/rODDiet.h"
#include "orders/rOrders.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Times compared as whole HHMMSS, so that a start on a window's bound is on it and not a rounding
// error away from it.
long long Hhmmss(double Fraction) { return std::llround(Fraction * 1000000.0); }

// The whole part of a date-time value is the day and the fraction is the clock: .083 is 08:30. The
// subtraction leaves rounding noise, which Hhmmss takes off.
double TimePart(double WQDateTime) { return WQDateTime - std::trunc(WQDateTime); }

// Alarms holds HHMM numbers; times 100 they compare with Hhmmss, so "0700" gives 70000, as
// Hhmmss(0.07) does. A missing or non-numeric piece counts as 0.
long long AlarmAt(const std::string& Alarms, int Index) {
    return static_cast<long long>(rtl::StrToIntDef(Piece(Alarms, '^', Index), 0)) * 100;
}

const char* CutoffText(char Meal) {
    switch (Meal) {
        case 'B': return "You have missed the breakfast cut-off.";
        case 'E': return "You have missed the evening cut-off.";
        case 'N': return "You have missed the noon cut-off.";
        default: return "";
    }
}

}  // namespace

TfrmODDietLT::TfrmODDietLT(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmODDietLT");
    SetCaption("Late Tray?");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(282, 186);
    lblMealCutoff = ui::Place<ui::TStaticText>(this, this, "lblMealCutoff", 8, 8, 266, 17);
    lblMealCutoff->SetCaption("You have missed the breakfast cut-off.");
    Label2 = ui::Place<ui::TStaticText>(this, this, "Label2", 8, 28, 266, 17);
    Label2->SetCaption("Do you wish to order a late tray?");
    GroupBox1 = ui::Place<ui::TGroupBox>(this, this, "GroupBox1", 8, 52, 170, 98);
    GroupBox1->SetCaption("Meal Time");
    radLT1 = ui::Place<ui::TRadioButton>(this, GroupBox1, "radLT1", 12, 20, 150, 20);
    radLT2 = ui::Place<ui::TRadioButton>(this, GroupBox1, "radLT2", 12, 44, 150, 20);
    radLT3 = ui::Place<ui::TRadioButton>(this, GroupBox1, "radLT3", 12, 68, 150, 20);
    cmdYes = ui::Place<ui::TButton>(this, this, "cmdYes", 192, 58, 82, 25);
    cmdYes->SetCaption("Yes");
    cmdYes->SetDefault(true);
    cmdYes->OnClick = [this](rtl::TObject*) { cmdYesClick(); };
    cmdNo = ui::Place<ui::TButton>(this, this, "cmdNo", 192, 90, 82, 25);
    cmdNo->SetCaption("No");
    cmdNo->SetCancel(true);
    cmdNo->OnClick = [this](rtl::TObject*) { cmdNoClick(); };
    chkBagged = ui::Place<ui::TCheckBox>(this, this, "chkBagged", 8, 158, 170, 20);
    chkBagged->SetCaption("Bagged Meal");
}

// An inpatient must pick a time before the form closes; an outpatient may answer Yes without one.
// CheckLateTray goes by YesPressed, not by the modal result.
void TfrmODDietLT::cmdYesClick() {
    if (!FOutpatient && !radLT1->Checked() && !radLT2->Checked() && !radLT3->Checked()) {
        InfoBox("A meal time must be selected.", "No Meal Time Selected", ui::MB_OK);
        return;
    }
    YesPressed = true;
    SetModalResult(ui::mrOk);
}

void TfrmODDietLT::cmdNoClick() { SetModalResult(ui::mrCancel); }

double AMPMToWQTime(const std::string& x) {
    const size_t colon = x.find(':');
    if (colon == std::string::npos) return 0;
    // Only two characters after the colon are read, which drops the A or P: "1:15P" gives 115,
    // becomes 1315 below and is returned as 0.1315. 12:xx P is already 1200 or more and stays.
    int ATime = rtl::StrToIntDef(x.substr(0, colon) + x.substr(colon + 1, 2), 0);
    if (x.find('P') != std::string::npos && ATime < 1200) ATime += 1200;
    // 12:xx in the morning is the first hour of the day, not noon
    if (x.find('A') != std::string::npos && ATime >= 1200) ATime -= 1200;
    return ATime / 10000.0;
}

void SetAvailTimes(int& ACount, std::string& TimeList, double ATime) {
    std::string kept;
    ACount = 0;
    for (int i = 1; i <= 3; ++i) {
        const std::string piece = Piece(TimeList, '^', i);
        // Strictly later: with ATime 0.08, "7:30A^8:00A^9:00A" leaves "9:00A" and a count of 1. An
        // empty piece reads as 0 and drops out.
        if (Hhmmss(AMPMToWQTime(piece)) > Hhmmss(ATime)) {
            kept += (ACount ? "^" : "") + piece;
            ++ACount;
        }
    }
    TimeList = kept;
}

void CheckLateTray(const std::string& StartTime, TLateTrayFields& LateTrayFields, bool IsOutpatient, char AMeal) {
    LateTrayFields = {};
    const double start = StrToWQDateTime(StartTime);
    if (start < 0) return;
    const double now = WQNow();
    if (std::trunc(start) != std::trunc(now)) return;
    double tested = TimePart(start);
    // A start of today without a clock time is tested as the current time.
    if (Hhmmss(tested) == 0) tested = TimePart(now);
    // A start later today has not missed a cut-off.
    if (Hhmmss(TimePart(now)) < Hhmmss(tested)) return;

    TDietParams params;
    LoadDietParams(params, Encounter ? std::to_string(Encounter->Location()) : std::string());
    const long long at = Hhmmss(tested);
    auto inside = [&](int Window, bool Bounds) {
        // Each window is a pair of pieces in Alarms: window 1 is pieces 1 and 2, window 3 is
        // pieces 5 and 6. Outpatient starts on a bound count as inside, inpatient starts do not.
        const long long begin = AlarmAt(params.Alarms, Window * 2 - 1);
        const long long end = AlarmAt(params.Alarms, Window * 2);
        return Bounds ? at >= begin && at <= end : at > begin && at < end;
    };
    char meal = '\0';
    if (IsOutpatient) {
        const int window = AMeal == 'B' ? 1 : AMeal == 'N' ? 2 : AMeal == 'E' ? 3 : 0;
        if (window && inside(window, true)) meal = AMeal;
    } else {
        // There is no else between these tests: if windows overlap, the later meal wins.
        if (inside(1, false)) meal = 'B';
        if (inside(2, false)) meal = 'N';
        if (inside(3, false)) meal = 'E';
    }
    if (!meal) return;
    const std::string& times = meal == 'B' ? params.BTimes : meal == 'N' ? params.NTimes : params.ETimes;
    std::string available = Piece(times, '^', 4) + "^" + Piece(times, '^', 5) + "^" + Piece(times, '^', 6);
    int count = 0;
    SetAvailTimes(count, available, tested);
    if (count == 0) return;

    auto form = rtl::CreateUnique<TfrmODDietLT>(nullptr);
    form->Font()->SetSize(MainFontSize());
    ResizeFormToFont(form.get());
    // Must be set before ShowModal, because cmdYesClick reads it to decide whether a time is
    // required.
    form->FOutpatient = IsOutpatient;
    ui::TRadioButton* buttons[] = {form->radLT1, form->radLT2, form->radLT3};
    for (int i = 0; i < 3; ++i) {
        // The kept times are packed to the front, so with two of them radLT3 gets an empty caption
        // and is hidden.
        buttons[i]->SetCaption(Piece(available, '^', i + 1));
        buttons[i]->SetVisible(!buttons[i]->Caption().empty());
    }
    if (count == 1) form->radLT1->SetChecked(true);
    form->chkBagged->SetVisible(params.Bagged);
    form->lblMealCutoff->SetCaption(CutoffText(meal));
    // the times are the question: the keys start on them
    form->SetActiveControl(form->radLT1);
    form->ShowModal();
    if (!form->YesPressed) return;
    for (ui::TRadioButton* button : buttons)
        if (button->Checked()) LateTrayFields.LateTime = button->Caption();
    LateTrayFields.LateMeal = meal;
    LateTrayFields.IsBagged = form->chkBagged->Checked();
}

// Orders tied to an event and NPO orders get no offer. The early returns here leave the fields as
// the caller passed them; the reset happens in CheckLateTray.
void LateTrayCheck(const TResponses* SomeResponses, int EventId, bool IsOutpatient, TLateTrayFields& LateTrayFields) {
    if (!SomeResponses || EventId != 0) return;
    const TResponse* orderable = SomeResponses->FindResponseByName("ORDERABLE", 1);
    if (!orderable || orderable->EValue.substr(0, 3) == "NPO") return;
    const TResponse* start = SomeResponses->FindResponseByName("START", 1);
    if (!IsOutpatient) {
        if (start) CheckLateTray(start->IValue, LateTrayFields, false, '\0');
        return;
    }
    const TResponse* meal = SomeResponses->FindResponseByName("MEAL", 1);
    if (start && meal) CheckLateTray(start->IValue, LateTrayFields, true, meal->IValue.empty() ? '\0' : meal->IValue[0]);
}

void LateTrayOrder(const TLateTrayFields& LateTrayFields, bool IsInpatient) {
    auto order = std::make_unique<TOrder>();
    OrderLateTray(*order, LateTrayFields.LateMeal, LateTrayFields.LateTime, LateTrayFields.IsBagged);
    // An empty ID after OrderLateTray means the order was not saved, so nothing is added to the
    // pending changes.
    if (order->ID.empty()) {
        InfoBox("An error occurred while saving this late tray order.", "Error Saving Late Tray Order",
                ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    // The new order asks for a signature only for an inpatient whose encounter provider is the
    // current user and who can sign orders.
    const int signState = IsInpatient && Encounter && User && Encounter->Provider() == User->RUR() &&
                                  User->CanSignOrders()
                              ? CH_SIGN_YES
                              : CH_SIGN_NA;
    if (Changes) Changes->Add(CH_ORD, order->ID, order->Text, "", signState);
    ui::TWinControl* main = dynamic_cast<ui::TWinControl*>(ChartFrame());
    if (!main && ui::Application) main = ui::Application->MainForm();
    // SendMessage returns after the window has handled the message, so the raw pointer is valid
    // throughout. A posted message would arrive after the order is freed at the end of this
    // function.
    if (main)
        ui::SendMessage(main->Handle(), UM_NEWORDER, static_cast<ui::WPARAM>(OA_NEW),
                        reinterpret_cast<ui::LPARAM>(order.get()));
}

}  // namespace zelt
