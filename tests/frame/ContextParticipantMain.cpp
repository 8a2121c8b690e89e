// A second program of the context link tests: joins the user's shared context over the session
// bus, proposes a patient and prints the response and the objections its user was shown.
//   zelt_test_context_participant NAME DFN PATIENT-NAME commit|cancel|break [ICN]
#include <QCoreApplication>

#include <cstdio>
#include <string>

#include "platform/context/DBusContext.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s NAME DFN PATIENT-NAME commit|cancel|break [ICN]\n", argv[0]);
        return 2;
    }
    const std::string decision = argv[4];
    rtl::SetSurveyDecision([&decision](const std::vector<std::string>& Reasons) {
        for (const std::string& reason : Reasons) std::printf("reason=%s\n", reason.c_str());
        return decision == "cancel" ? rtl::urCancel : decision == "break" ? rtl::urBreak : rtl::urCommit;
    });
    try {
        rtl::TDBusContextor contextor;
        contextor.Run(argv[1], "", true, "Patient");
        rtl::TContextItemCollection items;
        items.SetValue("Patient.co.PatientName", argv[3]);
        items.SetValue("Patient.id.MRN.DFN_500", argv[2]);
        if (argc > 5) items.SetValue("Patient.id.MRN.NationalIDNumber", argv[5]);
        contextor.StartContextChange();
        std::printf("response=%d\n", contextor.EndContextChange(true, items));
    } catch (const rtl::Exception& e) {
        std::printf("error=%s\n", e.Message().c_str());
        return 1;
    }
    std::fflush(stdout);
    return 0;
}
