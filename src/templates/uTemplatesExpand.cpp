// Expansion: a template's text is its own boilerplate and its active children's texts; while a
// dialog template expands, every item carries a dialog marker for the template dialog. Running the
// template linked to a title, consult service or procedure: text, dialog, reminder dialog or COM
// object, and the document information COM objects get.
#include <cstdint>

#include "chart/uEventHooks.h"
#include "dcsumm/uDCSumm.h"
#include "documents/uDNX.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/XMLUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/xml/XmlDom.h"
#include "reminders/uReminderDialogService.h"
#include "session/rCore.h"
#include "templates/fields/fTemplateDialog.h"
#include "templates/rTemplates.h"
#include "templates/uTemplates.h"

namespace zelt {

// GetText hands this to DoTemplateDialog; the expansion itself runs the same whether it is set or
// not.
bool TemplatePreviewMode = false;

namespace {

constexpr const char* DlgMarkBegin = "^@=";
constexpr const char* DlgMarkEnd = "^@@^";
constexpr const char* EmptyItem = "<@>";
constexpr const char* ExpandingText = "Expanding Boilerplate Text...";

// Set by GetText while a dialog template is being expanded. DlgText reads it, so the same
// recursive calls give plain text when it is off and marked text when it is on.
bool uGettingDialogText = false;
// Goes up by one for each dialog template GetText expands; DlgID compares it with FLastDlgCnt to
// tell a new expansion from the current one.
int uDlgCount = 0;
int uUniqueIDNum = 0;
int uIndentLevel = 0;
bool uTemplateDialogCanceled = false;
bool uTemplateBPHasObjects = false;
// Zero here and in uProceduresGroup means the group has not been looked up yet.
int uConsultsGroup = 0;
int uProceduresGroup = 0;

bool EndsWithCRLF(const std::string& Text) {
    return Text.size() >= 2 && Text.compare(Text.size() - 2, 2, "\r\n") == 0;
}

// The name is looked up only for a positive Author. With Author 0 the text still has all three
// elements, with "0" as AUTHOR_IEN and an empty AUTHOR_NAME.
std::string DocInfoXML(const std::string& DocIEN, int64_t Author) {
    const std::string name = Author > 0 ? ExternalName(Author, 200) : std::string();
    // escaped, so a name with "&" or "<" leaves the text readable and comes back as it was
    return "<DNX_DOC>\r\n  <DOC_IEN>" + Text2XML(DocIEN) + "</DOC_IEN>\r\n  <AUTHOR_IEN>" +
           std::to_string(Author) + "</AUTHOR_IEN>\r\n  <AUTHOR_NAME>" + Text2XML(name) +
           "</AUTHOR_NAME>\r\n</DNX_DOC>\r\n";
}

}  // namespace

bool GettingDialogText() { return uGettingDialogText; }
int TemplateIndentLevel() { return uIndentLevel; }
void SetTemplateDialogCanceled(bool Value) { uTemplateDialogCanceled = Value; }
bool WasTemplateDialogCanceled() { return uTemplateDialogCanceled; }
void SetTemplateBPHasObjects(bool Value) { uTemplateBPHasObjects = Value; }
bool TemplateBPHasObjects() { return uTemplateBPHasObjects; }

void ResetDisplayGroupLinkCache() {
    uConsultsGroup = 0;
    uProceduresGroup = 0;
}

// Puts one item's marker on its text. A first marker already in txt is replaced rather than joined
// by a second: FullBoilerplate marks an item without knowing its parent, and ItemBoilerplate then
// calls this again with the properties that name the parent.
std::string DlgText(const std::string& txt, const std::string& DlgProps) {
    if (!uGettingDialogText) return txt;
    // An empty item still needs some text in front of its marker, so it is sent as "<@>".
    std::string result = txt.empty() ? EmptyItem : txt;
    const std::string marker = std::string(DlgMarkBegin) + DlgProps + DlgMarkEnd;
    const size_t begin = result.find(DlgMarkBegin);
    const size_t end = result.find(DlgMarkEnd);
    // The 4 is the length of DlgMarkEnd. Both searches take the first match, which is the item's
    // own marker because its text comes before those of its children; the children's markers stay
    // as they are.
    if (begin != std::string::npos && end != std::string::npos && end + 4 > begin) {
        result.replace(begin, end + 4 - begin, marker);
    } else {
        result += marker;
    }
    return result;
}

// A template without a nonzero numeric ID gets a negative number that stays the same for one
// dialog expansion, so its own marker and the parent references in its children's markers agree.
// If uUniqueIDNum is 4, the first such template gets "-5" and keeps it until uDlgCount changes.
std::string TTemplate::DlgID() {
    const int64_t id = rtl::StrToInt64Def(FID, 0);
    if (id != 0) return std::to_string(id);
    if (FLastDlgCnt != uDlgCount) {
        FLastDlgCnt = uDlgCount;
        FLastUniqueID = ++uUniqueIDNum;
    }
    return "-" + std::to_string(FLastUniqueID);
}

// Builds four flag digits and the gap, then the one-item parent, own ID, parent ID and indent,
// parted by semicolons. A first-line item 34 at indent 1, under a one-item-only group 12 with gap
// 1 and nothing hidden, gives "01101;12;34;12;1". Without a parent and at indent 0 it gives
// "01100;0;34;;0".
std::string TTemplate::DialogProperties(TTemplate* Parent) {
    // Hiding counts only for a template with boilerplate of its own; one with empty text does not
    // hide its items. The third flag is inverted: '1' means the parent does not hide this item.
    const bool parentHides = Parent && Parent->HideDlgItems() && !Parent->GetBoilerplate().empty();
    const bool hides = FHideDlgItems && !GetBoilerplate().empty();
    const int gap = Parent && Parent->RealType() == TTemplateType::ttGroup ? Parent->Gap() : 0;
    std::string props;
    props += FDisplayOnly ? '1' : '0';
    props += FFirstLine ? '1' : '0';
    props += parentHides ? '0' : '1';
    props += hides ? '1' : '0';
    props += std::to_string(gap) + ";";
    props += (Parent && Parent->OneItemOnly() ? Parent->DlgID() : std::string("0")) + ";";
    props += DlgID() + ";";
    props += (Parent ? Parent->DlgID() : std::string()) + ";";
    props += std::to_string(uIndentLevel);
    return props;
}

// Joins the texts of the active documents and groups below this group. Each child's
// FullBoilerplate calls this method again, so the whole subtree is gathered depth first.
std::string TTemplate::ItemBoilerplate() {
    if (FRealType != TTemplateType::ttGroup || FIsReminderDialog || FIsCOMObject) return "";
    const std::vector<TTemplate*>& items = GetItems();
    std::string gapText;
    for (int i = 0; i < FGap; ++i) gapText += "\r\n";
    const int indent = uIndentLevel;
    // Siblings must see the level they started from, so the old value comes back on every way out,
    // an exception included. Nested groups that indent add one level each.
    const rtl::TScopeExit restore([indent] { uIndentLevel = indent; });
    if (FIndentItems) ++uIndentLevel;
    std::string result;
    for (size_t i = 0; i < items.size(); ++i) {
        TTemplate* child = items[i];
        const TTemplateType type = child->GetTemplateType();
        if (!child->Active() || (type != TTemplateType::ttDoc && type != TTemplateType::ttGroup)) continue;
        if (i > 0) result += gapText;
        const std::string props = child->DialogProperties(this);
        result += DlgText(child->FullBoilerplate(), props);
    }
    return result;
}

std::string TTemplate::FullBoilerplate() {
    std::string own = GetBoilerplate();
    if (FIsReminderDialog || FIsCOMObject) return own;
    const std::string items = ItemBoilerplate();
    // Starts the first child on its own line. The break goes in before the marker is added, so the
    // marker follows it and the test looks at the bare text.
    if (!own.empty() && !items.empty() && !EndsWithCRLF(own)) own += "\r\n";
    // The parent is not known here. For a child, ItemBoilerplate overwrites these properties; for
    // the template GetText started from, they stand.
    return DlgText(own, DialogProperties(nullptr)) + items;
}

// Expands the template, passes the lines to GetTemplateText and, for a dialog template, lets the
// user fill them in. The caller must check GetDialogAborted before using the text of a dialog.
std::string TTemplate::GetText() {
    if (FIsReminderDialog || FIsCOMObject) return "";
    StatusText(ExpandingText);
    const rtl::TScopeExit clearStatus([] { StatusText(""); });
    const bool dialog = IsDialog();
    const bool wasGetting = uGettingDialogText;
    const int indent = uIndentLevel;
    rtl::TStringList text;
    {
        // The marking state is put back at the end of this block, before GetTemplateText and
        // DoTemplateDialog run, so text expanded during those calls is not marked on account of
        // this template.
        const rtl::TScopeExit restore([dialog, wasGetting, indent] {
            if (!dialog) return;
            uGettingDialogText = wasGetting;
            uIndentLevel = indent;
        });
        if (dialog) {
            uGettingDialogText = true;
            ++uDlgCount;
            // Only the outermost dialog expansion starts at level 0; one started inside another
            // continues from the level it finds.
            if (!wasGetting) uIndentLevel = 0;
        }
        const std::string full = FullBoilerplate();
        text.SetText(full);
        // This only ever sets the flag. ExecuteTemplateOrBoilerPlate clears it at its start, so
        // the flag covers whatever is expanded after that.
        if (full.find('|') != std::string::npos) uTemplateBPHasObjects = true;
    }
    GetTemplateText(&text);
    if (dialog) FDialogAborted = DoTemplateDialog(&text, "Template: " + FPrintName, TemplatePreviewMode);
    return text.Text();
}

void TTemplate::ExecuteReminderDialog(ui::TForm* OwningForm) {
    const int allowed = IsRemDlgAllowed(ReminderDialogIEN());
    if (allowed < 0) {
        InfoBox("Reminder Dialog has been Deleted or Deactivated.", "Can not use Reminder Dialog",
                ui::MB_OK | ui::MB_ICONERROR);
    } else if (allowed == 0) {
        InfoBox("You are not Authorized to use this Reminder Dialog in a Template", "Can not use Reminder Dialog",
                ui::MB_OK | ui::MB_ICONERROR);
    } else {
        ReminderDialogService().ViewRemDlgTemplateFromForm(OwningForm, this, true, true);
    }
}

// Returns the object's text, or an empty string when no object is set. The link is passed as code,
// "=" and IEN, and stays empty unless the template has both a link type and a link IEN.
std::string TTemplate::COMObjectText(const std::string& DefText, std::string& DocInfo) {
    if (FCOMObject <= 0) return "";
    std::string link;
    const TTemplateLinkType type = LinkType();
    if (type != TTemplateLinkType::ltNone && !LinkIEN().empty())
        link = std::string(LinkPassCode[static_cast<int>(type)]) + "=" + LinkIEN();
    // The call works on copies, so values it changed before throwing do not reach the caller.
    std::string text = DefText;
    std::string info = DocInfo;
    // a missing or failing object leaves both as they were
    try {
        GetCOMObjectText(FCOMObject, link, FCOMParam, text, info);
    } catch (const std::exception&) {
        return DefText;
    }
    DocInfo = info;
    return text;
}

// Replaces SL with the linked template's result. SL keeps its lines when a reminder dialog is run
// or the text comes back empty; without a linked template, only its fields are processed. DocInfo
// keeps a value only on the COM object path.
void ExecuteTemplateOrBoilerPlate(rtl::TStrings* SL, int64_t IEN, TTemplateLinkType LType, ui::TForm* OwningForm,
                                  const std::string& CaptionText, std::string& DocInfo) {
    if (!SL) return;
    // Both flags are cleared before the template lookup, so an early return does not leave the
    // answer of a previous run.
    SetTemplateDialogCanceled(false);
    SetTemplateBPHasObjects(false);
    TTemplate* tmpl = GetLinkedTemplate(std::to_string(IEN), LType);
    if (!tmpl) {
        CheckBoilerplate4Fields(SL, CaptionText, false);
        DocInfo.clear();
        return;
    }
    if (tmpl->IsReminderDialog()) {
        tmpl->ExecuteReminderDialog(OwningForm);
        DocInfo.clear();
        return;
    }
    std::string text;
    if (tmpl->IsCOMObject()) {
        text = tmpl->COMObjectText(SL->Text(), DocInfo);
    } else {
        DocInfo.clear();
        text = tmpl->GetText();
        // a cancelled dialog inserts nothing, not even the caller's boilerplate
        if (tmpl->GetDialogAborted()) {
            SL->Clear();
            SetTemplateDialogCanceled(true);
            return;
        }
    }
    if (text.empty()) return;
    rtl::TStringList lines;
    lines.SetText(text);
    CheckBoilerplate4Fields(&lines, CaptionText, false);
    SL->Assign(&lines);
}

// Runs the list version on a copy of the lines. After a cancelled dialog that list is empty, so
// AText loses its former text too.
void ExecuteTemplateOrBoilerPlate(std::string& AText, int64_t IEN, TTemplateLinkType LType, ui::TForm* OwningForm,
                                  const std::string& CaptionText, std::string& DocInfo) {
    rtl::TStringList lines;
    lines.SetText(AText);
    ExecuteTemplateOrBoilerPlate(&lines, IEN, LType, OwningForm, CaptionText, DocInfo);
    AText = lines.Text();
}

std::string MakeXMLParamDNX(const std::string& NoteID, const TEditNoteRec& EditNoteRec) {
    return DocInfoXML(NoteID, EditNoteRec.Author);
}

std::string MakeXMLParamDNX(const std::string& DCSummID, const TEditDCSummRec& EditDCSummRec) {
    return DocInfoXML(DCSummID, EditDCSummRec.Dictator);
}

// Reads one value back from text such as DocInfoXML builds: with <AUTHOR_IEN>123</AUTHOR_IEN> in
// it, "author_ien" gives "123". The root name must match exactly, the tag in either case, and the
// first match wins.
std::string GetXMLParamReturnValueDNX(const std::string& DocInfo, const std::string& ParamTag) {
    if (DocInfo.empty()) return "";
    rtl::TXMLDocument doc;
    // text that does not parse gives nothing
    if (!doc.LoadXML(DocInfo)) return "";
    const rtl::TXMLNode* root = doc.DocumentElement();
    if (!root || root->NodeName() != "DNX_DOC") return "";
    for (int i = 0; i < root->ChildCount(); ++i) {
        const rtl::TXMLNode* child = root->ChildNodes(i);
        if (child->IsElement() && rtl::SameText(child->NodeName(), ParamTag)) return child->Text();
    }
    return "";
}

TTemplateLinkType DisplayGroupToLinkType(int DGroup) {
    // A group that could not be found is held as 0, so 0 must be turned away before the
    // comparisons or it would count as a consult.
    if (DGroup == 0) return TTemplateLinkType::ltNone;
    // A lookup that gives 0 is not remembered and is repeated on the next call.
    if (uConsultsGroup == 0) uConsultsGroup = TemplateDisplayGroup("CONSULTS");
    if (uProceduresGroup == 0) uProceduresGroup = TemplateDisplayGroup("PROCEDURES");
    if (DGroup == uConsultsGroup) return TTemplateLinkType::ltConsult;
    if (DGroup == uProceduresGroup) return TTemplateLinkType::ltProcedure;
    return TTemplateLinkType::ltNone;
}

}  // namespace zelt
