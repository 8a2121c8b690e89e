// The checker's "Options..." window: the eleven options of the spelling and grammar check.
#pragma once

#include <array>

#include "documents/uSpell.h"
#include "foundation/fBase508Form.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TfrmSpellOptions : public TfrmBase508Form {
public:
    explicit TfrmSpellOptions(rtl::TComponent* AOwner);

    // By option index, 1 to 11 (index 0 is unused).
    std::array<ui::TCheckBox*, SpellOptionCount + 1> cbOption{};
    ui::TButton* btnOK;
    ui::TButton* btnCancel;

    void SetOptions(const TSpellOptions& Value);
    TSpellOptions Options() const;
};

// Shows the options; on OK Options takes what the user set.
bool ExecuteSpellOptions(TSpellOptions& Options);

}  // namespace zelt
