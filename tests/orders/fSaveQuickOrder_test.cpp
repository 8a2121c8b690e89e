// Personal quick orders: the common order list read and replaced on the host, the list editor's
// checks (the name on OK against every entry but the new one, the new entry kept from deletion,
// the name typed into the new entry), and saving without answers refused before the form opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "OrdersFixture.h"
#include "controls/QBCtrls.h"
#include "orders/fSaveQuickOrder.h"
#include "orders/uOrderResponses.h"
#include "orders/uOrders.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

class SaveQuickOrder : public OrdersTest {
protected:
    SaveQuickOrder() {
        FHost.DataStore().LoadFixture("demo_orders");
        FHost.DataStore().LoadFixture("demo_orderdialogs");
        FHost.DataStore().LoadFixture("demo_quickorders");
    }
    static Lines Entries(TfrmSaveQuickOrder& Form) { return LinesOf(*Form.lstQuickList->Items()); }
    // A form as SaveAsQuickOrder fills it: the user's nursing list under the new entry.
    std::unique_ptr<TfrmSaveQuickOrder> NewForm(const std::string& Proposed) {
        auto form = std::make_unique<TfrmSaveQuickOrder>(nullptr);
        LoadQuickListForOD(form->lstQuickList->Items(), 10);
        form->lstQuickList->Items()->Insert(0, "-1^" + Proposed);
        form->lstQuickList->SetItemIndex(0);
        return form;
    }
};

TEST_F(SaveQuickOrder, TheListIsReadAndReplacedInItsNewOrder) {
    rtl::TStringList list;
    LoadQuickListForOD(&list, 10);
    EXPECT_EQ(LinesOf(list), (Lines{"591^Wound care twice a day", "592^Fall precautions at night"}));
    EXPECT_EQ(GetQuickName("A1B2C3D4"), "Wound care twice a day");
    EXPECT_EQ(GetQuickName("00000000"), "");
    auto reordered = ListOf({"592^Fall precautions at bedtime", "591^Wound care twice a day"});
    SaveQuickListForOD(reordered.get(), 10);
    LoadQuickListForOD(&list, 10);
    EXPECT_EQ(LinesOf(list), (Lines{"592^Fall precautions at bedtime", "591^Wound care twice a day"}));
    // another group's list is its own
    LoadQuickListForOD(&list, 11);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(SaveQuickOrder, TheHostRefusesAQuickOrderThatIsNotTheUsers) {
    FExpectServerErrors = true;
    auto foreign = ListOf({"501^Wound care daily"});
    EXPECT_ANY_THROW(SaveQuickListForOD(foreign.get(), 10));
    EXPECT_FALSE(FServerErrors.empty());
    rtl::TStringList list;
    LoadQuickListForOD(&list, 10);
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(SaveQuickOrder, TypingTheNameRenamesTheNewEntry) {
    auto form = NewForm("<New Quick Order>");
    form->txtDisplayName->SetText("Wound care at noon");
    EXPECT_EQ(Entries(*form)[0], "-1^Wound care at noon");
}

TEST_F(SaveQuickOrder, TheNameOnOKIsComparedWithEveryEntryButTheNewOne) {
    struct Case {
        std::string Name;
        int Downs;           // the new entry moved down first
        std::string Typed;
        bool Accepted;
        std::string Box;
    };
    const std::vector<Case> cases = {
        {"a free name", 0, "Wound care at noon", true, ""},
        {"the name of the entry under it", 0, "fall precautions at NIGHT", false,
         "Unable to save quick order: There is already a quick order with that name.\r\nPlease either delete the "
         "original or enter a different name."},
        // moved below the first entry, the new one must still not pass with the first's name
        {"moved down, the first entry's name", 1, "Wound care twice a day", false,
         "Unable to save quick order: There is already a quick order with that name.\r\nPlease either delete the "
         "original or enter a different name."},
        {"no name", 0, "", false, "Display Name Missing: A name for the quick order must be entered in order to save it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FBoxes.clear();
        auto form = NewForm("x");
        for (int i = 0; i < c.Downs; ++i) ui::test::ClickMouse(form->cmdDown);
        EXPECT_EQ(form->IndexOfNew(), c.Downs);
        form->txtDisplayName->SetText(c.Typed);
        form->cmdOK->Click();
        EXPECT_EQ(form->OKPressed, c.Accepted);
        EXPECT_EQ(FBoxes, c.Box.empty() ? Lines{} : Lines{c.Box});
    }
}

TEST_F(SaveQuickOrder, TheNewEntryCannotBeDeletedAndKeepsItsPlaceMarker) {
    auto form = NewForm("Wound care at noon");
    form->cmdDelete->Click();
    EXPECT_EQ(FBoxes, (Lines{"Remove Quick Order: A new quick order cannot be deleted.  Press <Cancel> instead."}));
    EXPECT_EQ(Entries(*form).size(), 3u);
    ui::test::ClickMouse(form->cmdDown);
    ui::test::ClickMouse(form->cmdUp);
    ui::test::ClickMouse(form->cmdUp);  // already first: nothing moves
    EXPECT_EQ(Entries(*form)[0], "-1^Wound care at noon");
    EXPECT_EQ(form->lstQuickList->ItemIndex(), 0);
}

TEST_F(SaveQuickOrder, TheEntryMovesOnTheMousePressAndFromTheKeyboardThroughItsPanel) {
    auto form = NewForm("Wound care at noon");
    form->Show();
    // pressed and held: moved at once, the item tips off until the release
    ui::test::MouseDown(form->cmdDown);
    EXPECT_EQ(form->lstQuickList->ItemIndex(), 1);
    EXPECT_FALSE(form->lstQuickList->ItemTipEnable());
    ui::test::MouseUp(form->cmdDown);
    EXPECT_TRUE(form->lstQuickList->ItemTipEnable());
    EXPECT_EQ(Entries(*form)[1], "-1^Wound care at noon");
    // the panels take the focus with a raised edge, and Space on one moves the entry
    form->pnlUpButton->SetFocus();
    EXPECT_EQ(form->pnlUpButton->BevelOuter(), ui::bvRaised);
    ui::test::PressKey(form->pnlUpButton, ui::VK_SPACE, 0, " ");
    EXPECT_EQ(Entries(*form)[0], "-1^Wound care at noon");
    form->pnlDownButton->SetFocus();
    EXPECT_EQ(form->pnlUpButton->BevelOuter(), ui::bvNone);
    ui::test::PressKey(form->pnlDownButton, ui::VK_RETURN, 0, "\r");
    EXPECT_EQ(Entries(*form)[1], "-1^Wound care at noon");
    form->Hide();
}

TEST_F(SaveQuickOrder, SavingWithoutAnswersIsRefusedBeforeTheFormOpens) {
    int shown = 0;
    ui::TModalHandlerScope forms([&](ui::TCustomForm&) {
        ++shown;
        return ui::mrCancel;
    });
    TResponses none;
    ASSERT_EQ(none.OrderCRC(), "FFFFFFFF");
    EXPECT_FALSE(SaveAsQuickOrder(none));
    EXPECT_EQ(FBoxes, (Lines{"Save as Quick Order: No fields have been entered - cannot save as quick order."}));
    EXPECT_EQ(shown, 0);
}

TEST_F(SaveQuickOrder, AClinicMedicationIsSavedInTheInpatientListAndTheDialogKeepsItsGroup) {
    // a site whose inpatient medication group is named as the form looks for it
    FHost.DataStore().Execute("UPDATE display_group SET name = 'Inpt. Meds' WHERE ien = 5");
    ResetDGroupMap();
    InitialOrderVariables();
    ASSERT_GT(ClinDisp, 0);
    ASSERT_GT(InptDisp, 0);
    TResponses responses;
    responses.SetDisplayGroup(ClinDisp);
    responses.Update("ORDERABLE", 1, "343", "CLOZAPINE TAB");
    std::string caption, listCaption;
    bool shot = false;
    ui::TModalHandlerScope forms([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmSaveQuickOrder&>(Form);
        caption = form.Caption();
        listCaption = form.lblQuickList->Caption();
        form.txtDisplayName->SetText("Clozapine at bedtime");
        const std::string file = (std::filesystem::current_path() / "quick-order.png").string();
        std::filesystem::remove(file);
        shot = ui::test::SaveScreenshot(&form, file) && std::filesystem::exists(file);
        form.cmdOK->Click();
        return ui::mrNone;
    });
    EXPECT_TRUE(SaveAsQuickOrder(responses));
    EXPECT_TRUE(shot);
    EXPECT_EQ(caption, "Add Quick Order (Inpt. Meds)");
    EXPECT_EQ(listCaption, "Common List for Inpt. Meds");
    // listed, stored and listed again under the inpatient group
    const std::string inpatient = std::to_string(InptDisp);
    ASSERT_EQ(Sent("QBWDXQ GETQLST"), (std::vector<Lines>{{inpatient}}));
    ASSERT_EQ(Sent("QBWDXQ DLGSAVE").size(), 1u);
    EXPECT_EQ(Sent("QBWDXQ DLGSAVE")[0][2], inpatient);
    ASSERT_EQ(Sent("QBWDXQ PUTQLST").size(), 1u);
    EXPECT_EQ(Sent("QBWDXQ PUTQLST")[0][0], inpatient);
    EXPECT_EQ(Value("SELECT name FROM quick_order WHERE dgroup_ien = " + inpatient + " AND owner_ien = 1201"),
              "Clozapine at bedtime");
    // the dialog's own answers stay clinic orders
    EXPECT_EQ(responses.DisplayGroup(), ClinDisp);
    ResetDGroupMap();
}

}  // namespace zelt::test
