// The patient header of printed reports.
#include "reports/uReports.h"

#include "foundation/QBFn.h"
#include "platform/rtl/Strings.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

std::string PadTo(std::string Text, int Width) {
    int have = rtl::Utf8Length(Text);
    if (have < Width) Text.append(static_cast<size_t>(Width - have), ' ');
    return Text;
}

}  // namespace

void CreatePatientHeader(rtl::TStrings& HeaderList, const std::string& PageTitle) {
    int titleColumns = rtl::Utf8Length(PageTitle);
    int lead = titleColumns < ReportColumns ? (ReportColumns - titleColumns) / 2 : 0;
    std::string patientLine;
    std::string birth;
    if (Patient) {
        patientLine = PadTo(Patient->Name() + "   " + Patient->SSN(), 39);
        birth = FormatWQDateTime("mmm dd, yyyy", Patient->DOB()) + " (" + std::to_string(Patient->Age()) + ")";
    }
    if (Encounter) patientLine += Encounter->LocationName();
    patientLine = PadTo(patientLine, ReportColumns - rtl::Utf8Length(birth)) + birth;
    HeaderList.Add(" ");
    HeaderList.Add(std::string(static_cast<size_t>(lead), ' ') + PageTitle);
    HeaderList.Add(" ");
    HeaderList.Add(patientLine);
    HeaderList.Add(std::string(ReportColumns, '='));
    HeaderList.Add("*** WORK COPY ONLY ***" + std::string(24, ' ') + "Printed: " +
                   FormatWQDateTime("mmm dd, yyyy  hh:nn", WQNow()));
    HeaderList.Add(" ");
    HeaderList.Add(" ");
}

}  // namespace zelt
