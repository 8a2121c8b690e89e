// The hidden graph-data form and the session's graph cache: the user's graph types, views and
// test specifications, the current patient's graph lists, the graph settings of the session and
// the state of the host's fast cache.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TLabel;
class TMemo;
class TPanel;
}  // namespace ui

namespace zelt {

class TGraphActivity : public rtl::TObject {
public:
    std::string CurrentSetting;
    std::string OldDFN;
    std::string PublicSetting;
    std::string PersonalSetting;
    bool PublicEditor = false;
    std::string Status;
    bool TurboOn = false;   // the public setting allows the fast cache
    bool Cache = false;     // the host has a fast cache for the current patient
};

// Per user: filled after sign-on, kept over patient changes.
extern rtl::TStringList* GtslAllTypes;
extern rtl::TStringList* GtslAllViews;
extern rtl::TStringList* GtslTestSpec;
// Per patient.
extern rtl::TStringList* GtslTypes;
extern rtl::TStringList* GtslItems;
extern rtl::TStringList* GtslData;
extern rtl::TStringList* GtslCheck;
extern rtl::TStringList* GtslDrugClass;
extern rtl::TStringList* GtslViews;
extern rtl::TStringList* GtslViewPersonal;
extern rtl::TStringList* GtslViewPublic;
extern rtl::TStringList* GtslLabGroup;
// Work lists of the graph window.
extern rtl::TStringList* GtslNonNum;
extern rtl::TStringList* GtslNonNumDates;
extern rtl::TStringList* GtslScratchSwap;
extern rtl::TStringList* GtslScratchTemp;
extern rtl::TStringList* GtslScratchLab;
extern rtl::TStringList* GtslTemp;
extern rtl::TStringList* GtslTempCheck;
extern rtl::TStringList* GtslSpec1;
extern rtl::TStringList* GtslSpec2;
extern rtl::TStringList* GtslSpec3;
extern rtl::TStringList* GtslSpec4;
extern rtl::TStringList* GtslMultiSpec;
extern rtl::TStringList* GtslSelCopyTop;
extern rtl::TStringList* GtslSelCopyBottom;
extern rtl::TStringList* GtslSelPrevTopFloat;
extern rtl::TStringList* GtslSelPrevBottomFloat;
extern rtl::TStringList* GtslZoomHistoryFloat;
extern rtl::TStringList* GtslZoomHistoryReport;
extern rtl::TStringList* GtslSelPrevTopReport;
extern rtl::TStringList* GtslSelPrevBottomReport;

class TfrmGraphData : public ui::TForm {
public:
    explicit TfrmGraphData(rtl::TComponent* AOwner);
    ~TfrmGraphData() override;

    // The user's graph types, test specifications, views and lab groups.
    void GraphDataOnUser();
    bool AllowContextChange(std::string& WhyNot);
    // Empties the patient's lists and asks the host for the new patient's types and fast cache.
    void ClearPtData();

    ui::TPanel* pnlData;  // its hint holds the DFN of the cached patient

    // The debug view: every list in a memo of its own, the three settings, the host's testing
    // answer.
    ui::TPanel* pnlTop;
    ui::TButton *btnRefresh, *btnTStringLists, *btnTesting;
    ui::TLabel *lblCurrentSetting, *lblPersonalSetting, *lblPublicSetting;
    ui::TMemo* memTesting;
    void btnTStringListsClick();
    void btnRefreshClick();
    void btnTestingClick();

protected:
    void DoClose(ui::TCloseAction& Action) override;
    void DoShow() override;

private:
    std::vector<ui::TMemo*> FMemos;  // one per cache list, once built
};

extern TfrmGraphData* frmGraphData;

// The answers are in GtslScratchTemp, valid until the next question.
rtl::TStrings* GetGraphProfiles(const std::string& profiles, const std::string& permission, int ext,
                                std::int64_t user);
rtl::TStrings* GetATestGroup(int testgroup, std::int64_t user);

std::string GetCurrentSetting();
void SetCurrentSetting(const std::string& aString);
std::string GetPersonalSetting();
void SetPersonalSetting(const std::string& aString);
std::string GetPublicSetting();
void SetPublicSetting(const std::string& aString);
bool GraphPublicEditor();
// The fast cache is allowed and running for the current patient.
bool GraphTurboOn();
// The session's record; null before the graph-data form is made.
TGraphActivity* GraphActivity();

}  // namespace zelt
