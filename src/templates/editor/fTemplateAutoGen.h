// "Generate Template": the user picks a boilerplated note title or a patient-data object, from
// which a new template's name and text are taken.
#pragma once

#include <string>

#include "controls/QBCtrls.h"
#include "foundation/fBase508Form.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TfrmTemplateAutoGen : public TfrmBase508Form {
public:
    explicit TfrmTemplateAutoGen(rtl::TComponent* AOwner);

    ui::TMemo* reInfo;
    ui::TStaticText* lblSelect;
    TKeyClickRadioGroup* rgSource;
    TQBComboBox* cbxTitles;
    TQBComboBox* cbxObjects;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;

    void FormShow(rtl::TObject* Sender);
    void rgSourceClick(rtl::TObject* Sender);
    void cbxTitlesNeedData(rtl::TObject* Sender, const std::string& StartFrom, int Direction, int InsertAt);
    void cbxDblClick(rtl::TObject* Sender);

private:
    bool FTitlesDone = false;
    bool FObjectsDone = false;
};

// Runs the dialog; AName and AText stay empty when the user cancelled or chose nothing. InList is
// the user's personal object list (object IENs).
void GetAutoGenText(std::string& AName, std::string& AText, const rtl::TStringList* InList);

}  // namespace zelt
