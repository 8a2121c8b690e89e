#include "reminders/uRemDlgPanes.h"

#include <algorithm>

#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {

// The lines joined as the pane holds them, with where each run of marked lines starts and how
// long it is in characters, counted from Offset.
std::string JoinPaneLines(TPaneLines::const_iterator From, TPaneLines::const_iterator To, int Offset,
                          std::vector<std::pair<int, int>>& Bold) {
    std::string text;
    int at = Offset;
    for (auto line = From; line != To; ++line) {
        const int length = rtl::Utf8Length(line->first);
        if (line->second) {
            if (!Bold.empty() && Bold.back().first + Bold.back().second + 2 == at)
                Bold.back().second += 2 + length;
            else
                Bold.emplace_back(at, length);
        }
        if (line != From) text += "\r\n";
        text += line->first;
        at += length + 2;
    }
    return text;
}

// Makes the range plain, then the runs bold: replaced text would keep the bold of what stood
// at its place before.
void SetPaneStyles(ui::TRichEdit* Pane, int Start, int Length, const std::vector<std::pair<int, int>>& Bold) {
    if (Length > 0) {
        Pane->SetSelStart(Start);
        Pane->SetSelLength(Length);
        Pane->SelAttributes()->SetStyle(0);
    }
    for (const auto& [start, length] : Bold) {
        Pane->SetSelStart(start);
        Pane->SetSelLength(length);
        Pane->SelAttributes()->SetStyle(ui::fsBold);
    }
    Pane->SetSelStart(0);
    Pane->SetSelLength(0);
}

}  // namespace

// Only the lines that differ from those shown are written again: a click changes a few lines of
// a long note, and writing and laying out the whole pane each time was most of a click's cost.
void SetPaneLines(ui::TRichEdit* Pane, const TPaneLines& Lines, TPaneLines& Shown) {
    const int firstLine = Pane->FirstVisibleLine();
    Pane->Lines()->BeginUpdate();
    rtl::TScopeExit drawn([Pane] { Pane->Lines()->EndUpdate(); });
    std::vector<std::pair<int, int>> unused;
    // what someone else wrote is written over whole
    const bool known = Pane->Text() == JoinPaneLines(Shown.begin(), Shown.end(), 0, unused);
    size_t head = 0, tail = 0;   // the lines alike at the start and at the end
    if (known) {
        const size_t common = std::min(Lines.size(), Shown.size());
        while (head < common && Lines[head] == Shown[head]) ++head;
        while (tail < common - head && Lines[Lines.size() - 1 - tail] == Shown[Shown.size() - 1 - tail]) ++tail;
        if (head == Lines.size() && head == Shown.size()) return;
    }
    if (known && !Lines.empty() && !Shown.empty() && head + tail > 0) {
        // the lines between with the break after each, or before each at the end of the text
        const bool atEnd = tail == 0;
        int from = 0;
        for (size_t i = 0; i < head; ++i) from += rtl::Utf8Length(Shown[i].first) + 2;
        if (atEnd) from -= 2;
        int length = 0;
        for (size_t i = head; i < Shown.size() - tail; ++i) length += rtl::Utf8Length(Shown[i].first) + 2;
        std::string text;
        for (size_t i = head; i < Lines.size() - tail; ++i) {
            if (atEnd) text += "\r\n";
            text += Lines[i].first;
            if (!atEnd) text += "\r\n";
        }
        Pane->SetSelStart(from);
        Pane->SetSelLength(length);
        Pane->SetSelText(text);
        // the styles again from the line before to the line after, the breaks between included
        const size_t first = head > 0 ? head - 1 : 0;
        const size_t last = std::min(Lines.size(), Lines.size() - tail + 1);
        int at = 0;
        for (size_t i = 0; i < first; ++i) at += rtl::Utf8Length(Lines[i].first) + 2;
        std::vector<std::pair<int, int>> bold;
        const std::string styled = JoinPaneLines(Lines.begin() + static_cast<long>(first),
                                                 Lines.begin() + static_cast<long>(last), at, bold);
        SetPaneStyles(Pane, at, rtl::Utf8Length(styled), bold);
    } else {
        std::vector<std::pair<int, int>> bold;
        const std::string text = JoinPaneLines(Lines.begin(), Lines.end(), 0, bold);
        Pane->SetText(text);
        SetPaneStyles(Pane, 0, rtl::Utf8Length(text), bold);
    }
    Shown = Lines;
    if (const int shown = Pane->FirstVisibleLine(); shown != firstLine) Pane->LineScroll(firstLine - shown);
}

}  // namespace zelt
