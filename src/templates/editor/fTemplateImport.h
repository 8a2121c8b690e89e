// Word-processor documents imported as templates: the document's text becomes the boilerplate and
// its form fields template fields, written as the lines of a template file; with the window that
// shows the progress of a long document and offers Cancel.
#pragma once

#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class ETemplateImportError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// A progress bar of our own drawing: the part of Max that Progress has reached.
class TImportGauge : public ui::TGraphicControl {
public:
    explicit TImportGauge(rtl::TComponent* AOwner) : ui::TGraphicControl(AOwner) {}
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    int Progress() const { return FProgress; }
    void SetProgress(int Value);

protected:
    void Paint() override;

private:
    int FMaxValue = 100;
    int FProgress = 0;
};

class TfrmTemplateImport : public ui::TForm {
public:
    explicit TfrmTemplateImport(rtl::TComponent* AOwner);
    ui::TLabel* lblImporting;
    TImportGauge* gaugeImport;
    ui::TButton* btnCancel;
    void btnCancelClick(rtl::TObject* Sender);
};

// The progress window while a long document is imported, nullptr otherwise.
extern TfrmTemplateImport* frmTemplateImport;

void StartImportMessage(const std::string& AFileName, int MaxCount);
// True when the user cancelled.
bool UpdateImportMessage(int CurrentCount);
void StopImportMessage();

// Documents can always be imported: .docx is read here, .doc and .dot are converted first.
bool WordImportActive();
// True for a file the import reads as a word-processor document (by its extension).
bool IsWordDocument(const std::string& FileName);
[[noreturn]] void WordImportError(const std::string& msg);
// Fills Data with the template file lines of the document; false (Data empty) when the user
// cancelled. Raises ETemplateImportError when the document cannot be read.
bool GetXMLFromWord(const std::string& AFileName, rtl::TStrings* Data);

// The template's name for a document file: its name without folder and final extension, at most
// 60 characters, or "Imported Word Document" when that is no valid template name.
std::string WordTemplateName(const std::string& AFileName);

}  // namespace zelt
