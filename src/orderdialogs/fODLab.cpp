/*
 * Holds the state the lab dialog shares with its test and copies the dialog's key variables into
 * it. These are single globals, so a second dialog would overwrite the values of the first.
 */
#include "orderdialogs/fODLab.h"

#include "orders/fODBase.h"

namespace zelt::fODLab {

const char* const WQDateResponses[4] = {"TODAY", "NOW", "NOON", "MID"};

TLabKeyVariables ServerVars;
int uDfltUrgency = 0;
std::string uDfltCollType;
std::unique_ptr<TLabTest> ALabTest;

void ReadServerVariables(const TfrmODBase& Dialog) {
    ServerVars.ZWFZX = Dialog.GetKeyVariable("ZWFZX");
    ServerVars.ZWFSAMP = Dialog.GetKeyVariable("ZWFSAMP");
    ServerVars.ZWFSPEC = Dialog.GetKeyVariable("ZWFSPEC");
    ServerVars.ZWFDATE = Dialog.GetKeyVariable("ZWFDATE");
    ServerVars.ZWFURG = Dialog.GetKeyVariable("ZWFURG");
    ServerVars.ZWFSCH = Dialog.GetKeyVariable("ZWFSCH");
}

}  // namespace zelt::fODLab
