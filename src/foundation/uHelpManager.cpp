#include "foundation/uHelpManager.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <unistd.h>

#include "foundation/QBFn.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace zelt {

const std::array<int, HELP_TOPIC_COUNT> CONTEXT_VALUES = {
    0,  // hcNone,
    1,  // hcLogin,
    2,  // hcSignon,
    4,  // hcConnect,
    10,  // hcPatientSelectCbo,
    20,  // hcPatientSelectForm,
    1000,  // hcCover,
    2000,  // hcProblem,
    3000,  // hcMeds,
    4000,  // hcOrders,
    5000,  // hcNotes,
    6000,  // hcConsults,
    7000,  // hcDischargeSumm,
    8000,  // hcLabs,
    9000,  // hcReports,
    9001,  // hcOptCoverDay,
    9002,  // hcOptCoverRemind,
    9003,  // hcOptOtherParam,
    9007,  // hcOptionsOK,
    9008,  // hcOptionsCancel,
    9009,  // hcOptionsApply,
    9010,  // hcOptDay,
    9011,  // hcOptDayLabDef,
    9012,  // hcOptDayVisitDef,
    9013,  // hcOptDayLabInp,
    9014,  // hcOptDayLabOutp,
    9015,  // hcOptStartStop,
    9020,  // hcOptRemind,
    9021,  // hcOptUp,
    9022,  // hcOptDown,
    9023,  // hcOptRemDelete,
    9024,  // hcOptRemAdd,
    9025,  // hcOptRemDisp,
    9026,  // hcOptRemNotDisp,
    9030,  // hcOptNotif,
    9031,  // hcOptNotifRemove,
    9032,  // hcOptNotifFlag,
    9033,  // hcOptSurrBtn,
    9035,  // hcOptNotifView,
    9040,  // hcOptOrderCheck,
    9041,  // hcOptOrderCheckView,
    9050,  // hcOptListTeam,
    9051,  // hcOptPatSelBtn,
    9052,  // hcOptPersList,
    9053,  // hcOptTeamBtn,
    9054,  // hcOptCombination,
    9060,  // hcOptPatSel,
    9061,  // hcOptPatSelListSrc,
    9062,  // hcOptPatSelSort,
    9063,  // hcOptPatSelProvider,
    9064,  // hcOptPatSelTreating,
    9065,  // hcOptPatSelTeam,
    9066,  // hcOptPatSelWard,
    9067,  // hcOptPatSelDayOfWeek,
    9068,  // hcOptPatSelVisitStart,
    9069,  // hcOptPatSelVisitStop,
    9070,  // hcOptList,
    9071,  // hcOptListAddByType,
    9072,  // hcOptListAddBy,
    9073,  // hcOptListPat,
    9074,  // hcOptListPersList,
    9075,  // hcOptListPersPat,
    9076,  // hcOptListAdd,
    9077,  // hcOptListAddAll,
    9078,  // hcOptListPersPatR,
    9079,  // hcOptListPersPatRA,
    9080,  // hcOptListSave,
    9081,  // hcOptListNew,
    9082,  // hcOptListDelete,
    9085,  // hcOptNewList,
    9086,  // hcOptNewListText,
    9090,  // hcOptTeam,
    9091,  // hcOptTeamPat,
    9092,  // hcOptTeamLst,
    9093,  // hcOptTeamUser,
    9094,  // hcOptTeamRemove,
    9095,  // hcOptTeamSubscr,
    9096,  // hcOptTeamPers,
    9097,  // hcOptTeamRestrict,
    9100,  // hcOptSurr,
    9101,  // hcOptSurrRemove,
    9102,  // hcOrderAlert,
    9103,  // hcOptSurrDate,
    9110,  // hcOptOther,
    9111,  // hcOptOtherTab,
    9112,  // hcOptOtherLast,
    9120,  // hcOptComb,
    9121,  // hcOptCombAddByType,
    9122,  // hcOptCombAddBy,
    9123,  // hcOptCombView,
    9124,  // hcOptCombAdd,
    9125,  // hcOptCombRemove,
    9200,  // hcOptNotesTab,
    9201,  // hcOptNotesBtn,
    9202,  // hcOptNotesTitle,
    9210,  // hcOptNotes,
    9213,  // hcOptNotesSave,
    9214,  // hcOptNotesVerify,
    9215,  // hcOptNotesAskSubj,
    9216,  // hcOptNotesCosigner,
    9230,  // hcOptTitle,
    9231,  // hcOptTitleDocClass,
    9232,  // hcOptTitleDocTitle,
    9233,  // hcOptTitleAdd,
    9234,  // hcOptTitleRemove,
    9235,  // hcOptTitleSave,
    9236,  // hcOptTitleDefault,
    9237,  // hcOptTitleYours,
    9700,  // hcOptCover,
    9996,  // hcOptOK,
    9997,  // hcOptCancel,
    9998,  // hcOptClose,
    9999,  // hcOptions,
    10000,  // hcTemplateEditor,
    11100,  // hcReminderDlg,
    11200,  // hcReminderTree,
    11300,  // hcReminderView,
    -1,  // hcUnknown
};

const std::array<const char*, HELP_TOPIC_COUNT> CONTEXT_FILES = {
    "zelt.htm",  // hcNone,
    "Signing_In_to_ZELT.htm",  // hcLogin,
    "zelt.htm",  // hcSignon,
    "zelt.htm",  // hcConnect,
    "zelt.htm",  // hcPatientSelectCbo,
    "Selecting_a_Patient.htm",  // hcPatientSelectForm,
    "Overview__What_is_the_Cover_Sheet_.htm",  // hcCover,
    "Problem_List.htm",  // hcProblem,
    "Viewing_Medications.htm",  // hcMeds,
    "Viewing_orders.htm",  // hcOrders,
    "Viewing_Progress_Notes.htm",  // hcNotes,
    "Consults.htm",  // hcConsults,
    "Discharge_Summaries.htm",  // hcDischargeSumm,
    "Viewing_Laboratory_Test_Results.htm",  // hcLabs,
    "Viewing_a_Report.htm",  // hcReports,
    "Cover_Sheet_Date_Range_Defaults.htm",  // hcOptCoverDay,
    "zelt.htm",  // hcOptCoverRemind,
    "Other_Parameters.htm",  // hcOptOtherParam,
    "zelt.htm",  // hcOptionsOK,
    "Cancel_button.htm",  // hcOptionsCancel,
    "Apply_button.htm",  // hcOptionsApply,
    "zelt.htm",  // hcOptDay,
    "zelt.htm",  // hcOptDayLabDef,
    "zelt.htm",  // hcOptDayVisitDef,
    "Inpatient_Days.htm",  // hcOptDayLabInp,
    "Outpatient_Days.htm",  // hcOptDayLabOutp,
    "Start-Stop.htm",  // hcOptStartStop,
    "Clinical_Reminders.htm",  // hcOptRemind,
    "Up_arrow.htm",  // hcOptUp,
    "Down_arrow.htm",  // hcOptDown,
    "zelt.htm",  // hcOptRemDelete,
    "zelt.htm",  // hcOptRemAdd,
    "zelt.htm",  // hcOptRemDisp,
    "zelt.htm",  // hcOptRemNotDisp,
    "Notifications_Tab_(Tools___Options).htm",  // hcOptNotif,
    "Remove_Pending_Notifications.htm",  // hcOptNotifRemove,
    "zelt.htm",  // hcOptNotifFlag,
    "Surrogate_Settings.htm",  // hcOptSurrBtn,
    "Notifications_list.htm",  // hcOptNotifView,
    "zelt.htm",  // hcOptOrderCheck,
    "Order_Check_list.htm",  // hcOptOrderCheckView,
    "zelt.htm",  // hcOptListTeam,
    "Patient_Selection_Defaults.htm",  // hcOptPatSelBtn,
    "Personal_Lists.htm",  // hcOptPersList,
    "Teams_Information.htm",  // hcOptTeamBtn,
    "Source_Combinations.htm",  // hcOptCombination,
    "zelt.htm",  // hcOptPatSel,
    "List_Source.htm",  // hcOptPatSelListSrc,
    "Sort_Order.htm",  // hcOptPatSelSort,
    "Primary_Provider.htm",  // hcOptPatSelProvider,
    "Treating_Specialty.htm",  // hcOptPatSelTreating,
    "Team_Personal.htm",  // hcOptPatSelTeam,
    "Ward.htm",  // hcOptPatSelWard,
    "Start-Stop_(Patient_Selection).htm",  // hcOptPatSelDayOfWeek,
    "Start-Stop_(Patient_Selection).htm",  // hcOptPatSelVisitStart,
    "zelt.htm",  // hcOptPatSelVisitStop,
    "zelt.htm",  // hcOptList,
    "Select_Patients_by.htm",  // hcOptListAddByType,
    "Patient.htm",  // hcOptListAddBy,
    "Patients_to_add.htm",  // hcOptListPat,
    "Personal_Lists_(Personal_Lists).htm",  // hcOptListPersList,
    "Patients_on_personal_list.htm",  // hcOptListPersPat,
    "Add_button_(Personal_Lists).htm",  // hcOptListAdd,
    "Add_All_button_(Personal_Lists).htm",  // hcOptListAddAll,
    "Remove_button_(Personal_Lists).htm",  // hcOptListPersPatR,
    "Remove_All_button_(Personal_Lists).htm",  // hcOptListPersPatRA,
    "Save_Changes_button_(Personal_Lists).htm",  // hcOptListSave,
    "New_List_button.htm",  // hcOptListNew,
    "Delete_List_button.htm",  // hcOptListDelete,
    "zelt.htm",  // hcOptNewList,
    "zelt.htm",  // hcOptNewListText,
    "zelt.htm",  // hcOptTeam,
    "Patients_on_selected_teams.htm",  // hcOptTeamPat,
    "Team_members.htm",  // hcOptTeamLst,
    "You_are_on_these_teams.htm",  // hcOptTeamUser,
    "Remove_yourself_from_this_team.htm",  // hcOptTeamRemove,
    "Subscribe_to_a_team.htm",  // hcOptTeamSubscr,
    "Include_personal_lists.htm",  // hcOptTeamPers,
    "Restrict_Team_List_View.htm",  // hcOptTeamRestrict,
    "Surrogate.htm",  // hcOptSurr,
    "Remove_Surrogate.htm",  // hcOptSurrRemove,
    "Send_Kestrin_bulletin.htm",  // hcOrderAlert,
    "Surrogate_Date_Range.htm",  // hcOptSurrDate,
    "zelt.htm",  // hcOptOther,
    "Initial_tab_when_ZELT_starts.htm",  // hcOptOtherTab,
    "Use_last_selected_tab.htm",  // hcOptOtherLast,
    "zelt.htm",  // hcOptComb,
    "Select_Combination_source_by.htm",  // hcOptCombAddByType,
    "Ward_(Source_Combinations).htm",  // hcOptCombAddBy,
    "Combinations.htm",  // hcOptCombView,
    "Add_button_(Source_Combinations).htm",  // hcOptCombAdd,
    "Remove_button_(Source_Combinations).htm",  // hcOptCombRemove,
    "zelt.htm",  // hcOptNotesTab,
    "Notes_button.htm",  // hcOptNotesBtn,
    "Document_Titles_button.htm",  // hcOptNotesTitle,
    "zelt.htm",  // hcOptNotes,
    "Interval_for_autosave.htm",  // hcOptNotesSave,
    "Verify_note_title.htm",  // hcOptNotesVerify,
    "Ask_subject.htm",  // hcOptNotesAskSubj,
    "Default_cosigner.htm",  // hcOptNotesCosigner,
    "zelt.htm",  // hcOptTitle,
    "Document_class.htm",  // hcOptTitleDocClass,
    "Document_titles.htm",  // hcOptTitleDocTitle,
    "Add_button_(Document_Titles).htm",  // hcOptTitleAdd,
    "Remove_button_(Document_Titles).htm",  // hcOptTitleRemove,
    "Save_Changes_(Document_Titles).htm",  // hcOptTitleSave,
    "Set_Default_Note_button.htm",  // hcOptTitleDefault,
    "Your_list_of_titles.htm",  // hcOptTitleYours,
    "zelt.htm",  // hcOptCover,
    "zelt.htm",  // hcOptOK,
    "Cancel_button_2.htm",  // hcOptCancel,
    "Close_button.htm",  // hcOptClose,
    "zelt.htm",  // hcOptions,
    "Document_Templates_(overview).htm",  // hcTemplateEditor,
    "The_Main_Reminders_Processing_Dialog.htm",  // hcReminderDlg,
    "The_Reminders_Button_Tree_View.htm",  // hcReminderTree,
    "Write_a_New_Progress_Note.htm",  // hcReminderView,
    "zelt.htm",  // hcUnknown
};

THelpContexts HelpTopicOf(int Context) {
    for (int topic = hcNone; topic < hcUnknown; ++topic)
        if (CONTEXT_VALUES[static_cast<size_t>(topic)] == Context) return static_cast<THelpContexts>(topic);
    return hcUnknown;
}

std::string HelpErrorMessage(int ShellResult, const std::string& PageFile, const std::string& FilePath,
                             const std::string& FileName) {
    const std::string prefix = "Help system: ";
    switch (ShellResult) {
        case 0: return prefix + "The operating system is out of memory or resources.";
        case 2: return prefix + PageFile + " was not found in " + FilePath + ".";
        case 3: return prefix + FilePath + " was not found.";
        case 5: return prefix + "The operating system denied access to " + FileName + ".";
        case 8: return prefix + "There was not enough memory to complete the operation.";
        case 11:
            return prefix + "The .exe file is invalid (non-Microsoft Win32\xC2\xAE .exe or error in .exe image).";
        case 26: return prefix + "A sharing violation occurred.";
        case 27: return prefix + "The file name association is incomplete or invalid. (.htm)";
        case 28: return prefix + "The DDE transaction could not be completed because the request timed out.";
        case 29: return prefix + "The DDE transaction failed.";
        case 30:
            return prefix +
                   "The Dynamic Data Exchange (DDE) transaction could not be completed because other DDE "
                   "transactions were being processed.";
        case 31: return prefix + "There is no application associated with the given file name extension. (.htm)";
        case 32: return prefix + "The specified dynamic-link library (DLL) was not found.";
        default: return {};
    }
}

namespace {

constexpr int SHELL_FILE_NOT_FOUND = 2;
constexpr int SHELL_PATH_NOT_FOUND = 3;
constexpr int SHELL_ACCESS_DENIED = 5;
constexpr int SHELL_NO_ASSOCIATION = 31;
constexpr int SHELL_OPENED = 42;  // any value above 32 is success

// Opens the page the way the shell would, answering in the shell's result codes: the desktop's
// opener is told of a page only once it is known to be there and readable.
int OpenPage(const std::string& FilePath, const std::string& FileName) {
    std::error_code ec;
    if (!std::filesystem::is_directory(FilePath, ec)) return SHELL_PATH_NOT_FOUND;
    if (!std::filesystem::is_regular_file(FileName, ec)) return SHELL_FILE_NOT_FOUND;
    if (access(FileName.c_str(), R_OK) != 0) return SHELL_ACCESS_DENIED;
    return rtl::OpenDocument(FileName) ? SHELL_OPENED : SHELL_NO_ASSOCIATION;
}

// Clears the flag however the request ends.
class TInProgress {
public:
    explicit TInProgress(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TInProgress() { FFlag = false; }
    TInProgress(const TInProgress&) = delete;
    TInProgress& operator=(const TInProgress&) = delete;

private:
    bool& FFlag;
};

}  // namespace

THelpManager* THelpManager::GetInstance() {
    static std::unique_ptr<THelpManager> instance(new THelpManager);  // private constructor
    return instance.get();
}

std::string THelpManager::HelpFolder() const {
    std::string folder = FProgramFolder;
    if (folder.empty()) folder = std::filesystem::path(rtl::ProgramFileName()).parent_path().string();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "Help/";
}

bool THelpManager::ExecHelp(ui::Word /*Command*/, int Data, bool& CallHelp) {
    CallHelp = false;
    if (FInProgress) return true;
    TInProgress busy(FInProgress);
    const char* page = CONTEXT_FILES[static_cast<size_t>(HelpTopicOf(Data))];
    const std::string filePath = HelpFolder();
    const std::string fileName = filePath + page;
    const int result = OpenPage(filePath, fileName);
    if (result > 32) return true;
    const std::string message = HelpErrorMessage(result, page, filePath, fileName);
    if (!message.empty()) InfoBox(message, ui::Application ? ui::Application->Title() : "", ui::MB_OK);
    return false;
}

}  // namespace zelt
