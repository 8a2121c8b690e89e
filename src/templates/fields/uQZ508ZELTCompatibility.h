// How a screen reader reads the template dialog's controls and the field button, the keys it adds,
// the spoken forms of the chart's own abbreviations, and the short announcements of the chart.
#pragma once

#include <string>

#include "platform/rtl/Component.h"

namespace zelt {

// Once, after the accessibility system has started.
void Register508CompatibilityChanges();
// "text inserted in to " + docType, or "text inserted".
void SpeakTextInserted(const std::string& docType);
// SpeakTextInserted when AnObject is a string list with a line.
void SpeakStrings(const rtl::TObject* AnObject, const std::string& docType);
// The caption of the main window's chart tab ("Discharge Summary" for "D/C Summ"); '' for none.
std::string GetTabText();
void SpeakPatient();
void SpeakTabAndPatient();
void ControlTabOverride();
void ControlShiftTabOverride();
void ControlShiftTOverride();

// The extra information the Tab key carries when a reader's Control+Tab (Control+Shift+Tab) sent it.
inline constexpr unsigned ControlTabExtraInfo = 17;
inline constexpr unsigned ControlShiftTabExtraInfo = 4113;

// The spoken forms registered for the chart's own abbreviations: pairs of written and spoken text.
struct TSpokenForm {
    const char* Written;
    const char* Spoken;
};
extern const TSpokenForm ZeltSpokenForms[];
extern const int ZeltSpokenFormCount;

}  // namespace zelt
