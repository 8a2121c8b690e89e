// The symbol table viewer: the host's variables of this connection.
#pragma once

#include "foundation/fBase508Form.h"

namespace ui {
class TEdit;
class TLabel;
class TRadioButton;
class TRichEdit;
}  // namespace ui

namespace zelt {

class TfrmDbgServer : public TfrmBase508Form {
public:
    explicit TfrmDbgServer(rtl::TComponent* AOwner);
    ui::TLabel* lblSymbols;
    ui::TRichEdit* memSymbols;
    ui::TRadioButton* radSymbols;
    ui::TRadioButton* radGlobal;
    ui::TEdit* txtGlobal;

private:
    void FormCreate(rtl::TObject* Sender);
};

void DebugShowServer();

}  // namespace zelt
