// Help topics: the help context of each window and control, the page that tells about it, and the
// help manager that opens pages from the Help folder beside the program.
#pragma once

#include <array>
#include <string>

#include "platform/ui/Types.h"

namespace zelt {

// The help topics; forms and controls carry their context numbers (0: none).
enum THelpContexts {
    hcNone, hcLogin, hcSignon, hcConnect, hcPatientSelectCbo, hcPatientSelectForm, hcCover,
    hcProblem, hcMeds, hcOrders, hcNotes, hcConsults, hcDischargeSumm, hcLabs, hcReports,
    hcOptCoverDay, hcOptCoverRemind, hcOptOtherParam, hcOptionsOK, hcOptionsCancel, hcOptionsApply,
    hcOptDay, hcOptDayLabDef, hcOptDayVisitDef, hcOptDayLabInp, hcOptDayLabOutp, hcOptStartStop,
    hcOptRemind, hcOptUp, hcOptDown, hcOptRemDelete, hcOptRemAdd, hcOptRemDisp, hcOptRemNotDisp,
    hcOptNotif, hcOptNotifRemove, hcOptNotifFlag, hcOptSurrBtn, hcOptNotifView, hcOptOrderCheck,
    hcOptOrderCheckView, hcOptListTeam, hcOptPatSelBtn, hcOptPersList, hcOptTeamBtn,
    hcOptCombination, hcOptPatSel, hcOptPatSelListSrc, hcOptPatSelSort, hcOptPatSelProvider,
    hcOptPatSelTreating, hcOptPatSelTeam, hcOptPatSelWard, hcOptPatSelDayOfWeek,
    hcOptPatSelVisitStart, hcOptPatSelVisitStop, hcOptList, hcOptListAddByType, hcOptListAddBy,
    hcOptListPat, hcOptListPersList, hcOptListPersPat, hcOptListAdd, hcOptListAddAll,
    hcOptListPersPatR, hcOptListPersPatRA, hcOptListSave, hcOptListNew, hcOptListDelete,
    hcOptNewList, hcOptNewListText, hcOptTeam, hcOptTeamPat, hcOptTeamLst, hcOptTeamUser,
    hcOptTeamRemove, hcOptTeamSubscr, hcOptTeamPers, hcOptTeamRestrict, hcOptSurr, hcOptSurrRemove,
    hcOrderAlert, hcOptSurrDate, hcOptOther, hcOptOtherTab, hcOptOtherLast, hcOptComb,
    hcOptCombAddByType, hcOptCombAddBy, hcOptCombView, hcOptCombAdd, hcOptCombRemove,
    hcOptNotesTab, hcOptNotesBtn, hcOptNotesTitle, hcOptNotes, hcOptNotesSave, hcOptNotesVerify,
    hcOptNotesAskSubj, hcOptNotesCosigner, hcOptTitle, hcOptTitleDocClass, hcOptTitleDocTitle,
    hcOptTitleAdd, hcOptTitleRemove, hcOptTitleSave, hcOptTitleDefault, hcOptTitleYours,
    hcOptCover, hcOptOK, hcOptCancel, hcOptClose, hcOptions, hcTemplateEditor, hcReminderDlg,
    hcReminderTree, hcReminderView, hcUnknown
};

inline constexpr int HELP_TOPIC_COUNT = hcUnknown + 1;

// The context number of each topic, and the page that tells about it.
extern const std::array<int, HELP_TOPIC_COUNT> CONTEXT_VALUES;
extern const std::array<const char*, HELP_TOPIC_COUNT> CONTEXT_FILES;

// The topic of a context number: the first one with that number, hcUnknown for a number that is
// not in the table.
THelpContexts HelpTopicOf(int Context);

// The help command the platform passes with a context number.
inline constexpr ui::Word HELP_CONTEXT = 1;

// Opens help pages with the desktop's program for them. One instance, made on first use.
class THelpManager : public rtl::TObject {
public:
    static THelpManager* GetInstance();

    // Opens the page of context Data (Command is not used). CallHelp becomes false, so that nothing
    // else answers the request. True when the page was handed to the desktop, and at once while an
    // earlier request is still being opened; a failure is told in a message box and answers false.
    bool ExecHelp(ui::Word Command, int Data, bool& CallHelp);

    bool InProgress() const { return FInProgress; }
    // The folder the pages are in: "Help/" in the program's folder, ending with a delimiter.
    std::string HelpFolder() const;
    // The folder taken as the program's ('' for the program file's own), for installations that
    // keep the pages elsewhere and for tests.
    void SetProgramFolder(const std::string& Folder) { FProgramFolder = Folder; }

private:
    THelpManager() = default;
    std::string FProgramFolder;
    bool FInProgress = false;
};

// The message for a failed opening (the shell's result codes up to 32); '' for codes without one.
std::string HelpErrorMessage(int ShellResult, const std::string& PageFile, const std::string& FilePath,
                             const std::string& FileName);

}  // namespace zelt
