// The medications page in the main window against the whole demo store, signed on as the
// physician TALLIS,MAREN: the page shown for a patient, its rows, and what the host was asked.
#pragma once

#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "orderdialogs/fMeds.h"

namespace zelt::test {

inline constexpr const char* AshfordMira = "100001";
inline constexpr const char* EvershedCormac = "100008";
inline constexpr const char* GallowayTerrence = "100010";

class MedsPage : public MainWindow {
protected:
    MedsPage();

    // Signs on, chooses the patient and shows the Medications tab.
    void ShowMeds(const std::string& DFN);
    TfrmMeds& Page() const { return *frmMeds; }
    // The row of the list (by Tag) whose order number is Number, or -1.
    int RowOfOrder(int Tag, const std::string& Number) const;
    // The column texts of that row.
    std::vector<TMedColumn> Columns(int Tag, int Row) const { return Page().RowColumns(Tag, Row); }
    // Selects that row alone in its list, as a click does.
    void Click(int Tag, int Row);
    // The height the list gives that row.
    int Measured(int Tag, int Row) const;
    std::vector<std::string> CaptionsOfBoxes() const;
    // The literal values sent with every call of that name, one list per call.
    std::vector<std::vector<std::string>> Sent(const std::string& Name) const;
};

}  // namespace zelt::test
