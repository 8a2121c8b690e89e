// What the document tabs share when they read a document: its text's paste marks shown by the
// read-only monitor under the text. (The encounter lines of a note read are the encounter area's
// ReadNoteEncounter.)
#pragma once

namespace ui {
class TRichEdit;
}

namespace zelt {

class TCopyPasteDetails;

// Lets the read-only monitor watch the rich edit a tab reads documents in, with the run's copy
// monitor.
void AttachReadOnlyMonitor(TCopyPasteDetails* Monitor, ui::TRichEdit* Reader);
// The monitor follows the document IEN read now and loads its paste marks.
void LoadReadOnlyPastes(TCopyPasteDetails* Monitor, int IEN);
// The monitor follows no document (IEN -1), asking nothing.
void ForgetReadOnlyPastes(TCopyPasteDetails* Monitor);

}  // namespace zelt
