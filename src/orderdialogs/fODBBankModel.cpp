// The blood bank dialog's shared state and the sections of the patient's blood bank record.
#include <cctype>

#include "foundation/QBFn.h"
#include "orderdialogs/fODBBank.h"
#include "orders/rODLab.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/SysUtils.h"

namespace zelt::fODBBank {

rtl::TStringList uSelectedItems;
rtl::TStringList uKWJZList;
rtl::TStringList uTestsForResults;
rtl::TStringList uRaw;
rtl::TStringList uUrgencyList, uTNSOrders, uModifierList, uReasonsList;
// TLabTest's constructor passes this and ServerVars to its base class, so both must hold their
// intended values before a test is created.
int uDfltUrgency = 9;
std::string uSelUrgency;
int uGetTnS = 0;
std::string uDfltCollType;
std::string uReason;
// Null until a test is created. It owns the test in hand, so assigning another destroys the
// previous one and leaves raw pointers to it dangling.
std::unique_ptr<TLabTest> ALabTest;
bool UserHasZWLABKey = false;
bool uChangingMSBOS = false;
uODLabModel::TLabKeyVariables ServerVars;

int WholeNumberOr(const std::string& Text, int Default) {
    // Nine digits top out at 999999999, which fits a 32-bit int, so std::stoi below cannot throw
    // for range. Length counts leading zeros: "0000000012" yields Default, not 12.
    if (Text.empty() || Text.size() > 9) return Default;
    // One non-digit rejects the whole text, so "2.5" and " 5" yield Default instead of a partial
    // number. The cast is needed because isdigit is undefined for negative char values.
    for (char c : Text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return Default;
    // Leading zeros are dropped: "007" gives 7.
    return std::stoi(Text);
}

// Each of these wrappers fixes only the section name that ExtractItems is asked for.
void ExtractPatientInfo(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "INFO"); }
void ExtractSurgeries(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "SURGERIES"); }
void ExtractUrgencies(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "URGENCIES"); }
void ExtractTNSOrders(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "TNS ORDERS"); }
void ExtractModifiers(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "MODIFIERS"); }
void ExtractReasons(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "REASONS"); }
void ExtractSpecimens(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "SPECIMENS"); }
void ExtractTypeScreen(rtl::TStrings* OutList, const rtl::TStrings* AList) {
    ExtractItems(OutList, AList, "TYPE AND SCREEN");
}
void ExtractOther(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "OTHER"); }
// Differs by one letter from the "SPECIMENS" key above; mixing them up still compiles but requests
// the other section.
void ExtractSpecimen(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "SPECIMEN"); }
void ExtractTests(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "TESTS"); }
void ExtractMSBOS(rtl::TStrings* OutList, const rtl::TStrings* AList) { ExtractItems(OutList, AList, "MSBOS"); }

}  // namespace zelt::fODBBank
