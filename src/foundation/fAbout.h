// The "About ZELT" box: the program file's version block, its checksum and the accessibility
// notice.
#pragma once

#include "foundation/fAutoSz.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// The accessibility notice of the About box and the splash screen.
extern const char* const Section508Notice;

class TfrmAbout : public TfrmAutoSz {
public:
    // Fills the texts from the program file's version block.
    explicit TfrmAbout(rtl::TComponent* AOwner);

    ui::TImage* imgLogo;
    ui::TStaticText* lblProductName;
    ui::TStaticText* lblFileVersion;
    ui::TStaticText* lblCompanyName;
    ui::TStaticText* lblComments;
    ui::TStaticText* lblCRC;
    ui::TStaticText* lblFileDescription;
    ui::TStaticText* lblInternalName;
    ui::TStaticText* lblOriginalFileName;
    ui::TMemo* lblLegalCopyright;
    ui::TMemo* lbl508Notice;
    ui::TButton* cmdOK;
};

// Draws the program's logo into Bitmap (the About box and the splash screen show it).
void DrawZeltLogo(ui::TBitmap* Bitmap, int Size);

void ShowAbout();

}  // namespace zelt
