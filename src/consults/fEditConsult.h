// "Edit/Resubmit a Cancelled Consult": a consult the service cancelled, corrected and sent back to
// the same service; only what the user changed is sent.
#pragma once

#include "consults/fEditRequest.h"

namespace zelt {

class TfrmEditCslt : public TfrmEditRequest {
public:
    TfrmEditCslt(rtl::TComponent* AOwner, TEditResubmitRec Old);

    void InitDialog() override;
    void Validate(std::string& ErrMsg) override;
    void cmdLexSearchClick() override;
    // A prosthetics service takes no earliest date: the box is emptied and disabled.
    void SetUpEarliestDate();

    bool ProstheticsSvc() const { return FProstheticsSvc; }
    // A diagnosis was picked with the lexicon while billing awareness is on.
    bool BADxUpdated() const { return FBADxUpdated; }

protected:
    const char* InpatientUrgencies() const override { return "Inpt Cslt Urgencies"; }
    void TakeService(TEditedRequest& Now) const override;
    std::string DiagnosisPointer() const override;
    void BeforeResubmit() override;

private:
    std::string SelectedServiceLine() const;

    rtl::TStringList FSvcList;
    bool FProstheticsSvc = false;
    bool FBADxUpdated = false;
};

// Loads the cancelled consult, shows the dialog and answers true when it was resubmitted.
bool EditResubmitConsult(int FontSize, int ConsultIEN);

}  // namespace zelt
