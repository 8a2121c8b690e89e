// Division choice logic; the window itself comes through the sign-on windows in force.
#include "broker/SelDiv.h"

#include <algorithm>

#include "broker/MFunStr.h"
#include "broker/SignonWindows.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

// Lets the user pick among the division lines and sends the choice. NoChoiceText is the reason
// given when the user takes none.
bool PickAndSet(const std::vector<std::string>& Lines, TRPCBroker& Broker,
                const char* NoChoiceText) {
    int selected = -1;
    std::vector<std::string> items = DivisionItems(Lines, selected);
    std::string chosen;
    if (!ChooseDivisionItem(items, selected, chosen) || chosen.empty()) {
        if (NoChoiceText) Broker.LogIn().ErrorText = NoChoiceText;
        return false;
    }
    // A division the host refuses ends the sign-on: the session would have none.
    return SetDiv(StationOfItem(chosen), Broker);
}

}  // namespace

std::vector<std::string> DivisionLines(const rtl::TStrings& Reply) {
    std::vector<std::string> lines;
    int count = Reply.Count() > 0 ? rtl::StrToIntDef(rtl::Trim(Reply[0]), 0) : 0;
    for (int i = 1; i <= count && i < Reply.Count(); ++i) lines.push_back(Reply[i]);
    return lines;
}

std::vector<std::string> DivisionItems(const std::vector<std::string>& Lines, int& Selected) {
    std::vector<std::pair<std::string, bool>> items;
    for (const std::string& line : Lines)
        items.emplace_back("(" + MFunStr::Piece(line, "^", 3) + ") " + MFunStr::Piece(line, "^", 2),
                           MFunStr::Piece(line, "^", 4) == "1");
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return rtl::AnsiCompareText(a.first, b.first) < 0;
    });
    std::vector<std::string> texts;
    Selected = -1;
    for (const auto& [text, isDefault] : items) {
        if (isDefault && Selected < 0) Selected = static_cast<int>(texts.size());
        texts.push_back(text);
    }
    return texts;
}

std::string StationOfItem(const std::string& Item) {
    return MFunStr::Piece(MFunStr::Piece(Item, "(", 2), ")", 1);
}

bool ChooseDiv(const std::string& UserId, TRPCBroker& MyBroker) {
    rtl::TStringList reply;
    std::vector<std::string> literals;
    if (!UserId.empty()) literals.push_back(UserId);
    CallLiterals(MyBroker, "YKS DIVISION GET", literals, reply);
    std::vector<std::string> lines = DivisionLines(reply);
    int count = reply.Count() > 0 ? rtl::StrToIntDef(rtl::Trim(reply[0]), 0) : 0;
    if (count <= 0) return true;  // nothing to choose
    return PickAndSet(lines, MyBroker, nullptr);
}

bool SelectDivision(const rtl::TStrings& Lines, TRPCBroker& SelBroker) {
    rtl::TStringList reply;
    if (Lines.Count() == 0)
        CallLiterals(SelBroker, "YKS DIVISION GET", {}, reply);
    else
        reply.Assign(&Lines);
    return PickAndSet(DivisionLines(reply), SelBroker, "Invalid Division");
}

bool MultDiv(TRPCBroker& BrokerSvr) {
    rtl::TStringList reply;
    CallLiterals(BrokerSvr, "YKS DIVISION GET", {}, reply);
    int count = reply.Count() > 0 ? rtl::StrToIntDef(rtl::Trim(reply[0]), 0) : 0;
    if (count < 1) return false;
    BrokerSvr.LogIn().DivLst.Assign(&reply);
    BrokerSvr.LogIn().MultiDivision = true;
    return true;
}

bool SetDiv(const std::string& Division, TRPCBroker& BrokerSvr) {
    rtl::TStringList reply;
    CallLiterals(BrokerSvr, "YKS DIVISION SET", {Division}, reply);
    if (LineOf(reply, 0) == "1") {
        BrokerSvr.User().Division = Division;
        return true;
    }
    BrokerSvr.LogIn().ErrorText = "Invalid Division";
    return false;
}

// ---- The window

TSelDivForm::TSelDivForm(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("SelDivForm");
    SetCaption("Select Division");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetFormStyle(ui::fsStayOnTop);
    SetClientSize(360, 260);
    lblMessage = ui::Place<ui::TLabel>(this, this, "lblMessage", 8, 8, 344, 16);
    lblMessage->SetCaption("Must Select Division To Continue Signon!");
    lstDivisions = ui::Place<ui::TListBox>(this, this, "lstDivisions", 8, 30, 344, 186);
    lstDivisions->SetSorted(true);
    lstDivisions->OnDblClick = [this](rtl::TObject*) { TakeSelection(); };
    auto button = [this](const char* name, const char* caption, int left) {
        auto* b = rtl::Create<ui::TButton>(this);
        b->SetName(name);
        b->SetParent(this);
        b->SetCaption(caption);
        b->SetBounds(left, 226, 75, 25);
        return b;
    };
    btnOK = button("btnOK", "&OK", 116);
    btnOK->SetDefault(true);
    btnOK->OnClick = [this](rtl::TObject*) { TakeSelection(); };
    btnCancel = button("btnCancel", "&Cancel", 197);
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);
    btnHelp = button("btnHelp", "&Help", 278);
    btnHelp->OnClick = [](rtl::TObject*) {
        ui::ShowMessage(
            "Select a division from the list and click OK.  A division must be selected in order "
            "to continue with your signon.  To abort process click on Cancel but signon will NOT "
            "be completed.");
    };
}

void TSelDivForm::TakeSelection() {
    int index = lstDivisions->ItemIndex();
    if (index < 0) {
        ui::ShowMessage("A Division was not selected!");
        return;
    }
    Chosen = lstDivisions->Items()->Strings(index);
    SetModalResult(ui::mrOk);
}

bool ShowDivisionWindow(const std::vector<std::string>& Items, int Selected, std::string& Chosen) {
    std::unique_ptr<TSelDivForm> form = rtl::CreateUnique<TSelDivForm>(nullptr);
    for (const std::string& item : Items) form->lstDivisions->Items()->Add(item);
    // the items come sorted; the list sorts them the same way
    if (Selected >= 0 && Selected < static_cast<int>(Items.size()))
        form->lstDivisions->SetItemIndex(form->lstDivisions->Items()->IndexOf(Items[Selected]));
    if (form->ShowModal() != ui::mrOk) return false;
    Chosen = form->Chosen;
    return true;
}

}  // namespace zelt
