// The check for actions taken on an order since it was listed, and the walking direction of a
// list moved through with the arrow keys.
#include "orders/uOrders.h"

#include "reports/uRptBox.h"

namespace zelt {

bool IsInvalidActionWarning(const std::string& AnOrderText, const std::string& AnOrderID) {
    rtl::TStringList actions;
    IsLatestAction(AnOrderID, &actions);
    if (actions.Count() == 0) return false;
    rtl::TStringList report;
    std::string line;
    // the order text's own line breaks come as #D#A, and "^" parts go on lines of their own
    for (size_t i = 0; i < AnOrderText.size(); ++i) {
        if (AnOrderText.compare(i, 4, "#D#A") == 0) {
            report.Add(line);
            line.clear();
            i += 3;
        } else if (AnOrderText[i] == '^') {
            report.Add(line);
            line.clear();
        } else {
            line += AnOrderText[i];
        }
    }
    report.Add(line);
    report.Add("");
    report.Add("Cannot be released to service(s) because of the following happened action(s):");
    report.Add("");
    report.AddStrings(&actions);
    ReportBox(&report, "Cannot be released to service(s)", false);
    return true;
}

void NextMove(TNextMoveRec& NMRec, int LastIndex, int NewIndex) {
    if (LastIndex == 0) LastIndex = NewIndex;
    NMRec.NextStep = LastIndex > NewIndex ? -1 : 1;
    NMRec.LastIndex = NewIndex;
}

}  // namespace zelt
