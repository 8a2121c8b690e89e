// The clinic-or-ward question: for clinic orders of a patient now on a ward, whether they are
// given (or printed) at the clinic they were written at or at the ward, and the released orders
// moved to the chosen place.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TStaticText;
}  // namespace ui

namespace zelt {

class TfrmClinicWardMeds : public TfrmAutoSz {
public:
    explicit TfrmClinicWardMeds(rtl::TComponent* AOwner);

    ui::TStaticText* stxtLine1;
    ui::TStaticText* stxtLine2;
    ui::TStaticText* stxtLine3;
    ui::TButton* btnClinic;
    ui::TButton* btnWard;

    // Asks where the orders are given; the clinic location when the patient is not on a ward or
    // the ward is that clinic.
    static int ClinicOrWardLocation(int AClinicLoc);
    // The same question for released orders (piece 1 of each line their ID), which the host
    // then moves to the chosen place; AOutLoc becomes that place unless the list is empty.
    static void ClinicOrWardLocation(const rtl::TStrings* AOrderList, int AClinicLoc, int& AOutLoc,
                                     const std::string& AClinicName);
    // Always asks whether the orders print at the ward.
    static int SelectPrintLocation(int AClinicLoc);
    static bool rpcIsPatientOnWard(const std::string& DFN);
    // Lines order ID "^" location IEN.
    static void rpcChangeOrderLocation(const rtl::TStrings* AOrderLocList);
};

}  // namespace zelt
