// The image-and-label frame.
#include "foundation/mImgText.h"

namespace zelt {

// The image takes 16 at the left and the label the rest, 184 of the starting width of 200, and
// follows when the frame is resized.
TfraImgText::TfraImgText(rtl::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetBounds(0, 0, 200, 20);
    img = rtl::Create<ui::TImage>(this);
    img->SetName("img");
    img->SetParent(this);
    img->SetAlign(ui::alLeft);
    img->SetWidth(16);
    lblText = rtl::Create<ui::TLabel>(this);
    lblText->SetName("lblText");
    lblText->SetParent(this);
    lblText->SetAlign(ui::alClient);
    lblText->SetLayout(ui::tlCenter);
}

}  // namespace zelt
