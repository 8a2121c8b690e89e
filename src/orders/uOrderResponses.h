// The answers of the order being written (responses, one per prompt and instance) with the
// host's definition of the dialog's prompts: the order text built from them, the fingerprint of
// a quick order, the orderable items for order checking, and the saving of a new unsigned order
// or a quick order with the response list laid out for the host.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "broker/QBNet.h"
#include "orders/rOrders.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TControl;
}

namespace zelt {

// One prompt of an order dialog's definition.
struct TPrompt {
    std::string ID;
    int IEN = 0;
    double Sequence = 0;  // 0: never in the order text
    std::string FmtCode;
    std::string Omit;
    std::string Leading;
    std::string Trailing;
    bool NewLine = false;
    bool WrapWP = false;
    std::string Children;  // child prompt IENs, "~" between
    bool IsChild = false;
};

// One answer; IValue "^WP^" marks word-processing text, whose whole text is in EValue.
struct TResponse {
    int PromptIEN = 0;
    std::string PromptID;
    int Instance = 0;
    std::string IValue;
    std::string EValue;
};

// One prompt as the generic dialog shows it.
struct TDialogItem {
    std::string ID;
    bool Required = false;
    bool Hidden = false;
    std::string Prompt;
    char DataType = '\0';
    std::string Domain;
    std::string EDefault;
    std::string IDefault;
    std::string HelpText;
    std::string CrossRef;
    std::string ScreenRef;
};

struct TDialogNames {
    std::string Internal;
    std::string Display;
    int BaseIEN = 0;
    std::string BaseName;
};

using TResponseList = std::vector<std::unique_ptr<TResponse>>;

// What the save sends.
struct TConstructOrder {
    std::string DialogName;
    std::string LeadText;
    std::string TrailText;
    int DGroup = 0;
    int OrderItem = 0;
    char DelayEvent = '\0';
    std::string PTEventPtr;
    std::string EventPtr;
    int Specialty = 0;
    double Effective = 0;
    double LogTime = 0;
    const rtl::TStrings* OCList = nullptr;
    std::string DigSig;
    const TResponseList* ResponseList = nullptr;
    bool IsIMODialog = false;
    int IsEventDefaultQB = 0;
};

// Subscript and value pairs of the response list as the host takes it.
using TSubscriptList = std::vector<std::pair<std::string, std::string>>;

// ---- What the save reads and sets

extern std::string DEASig;         // sent with the next save, then cleared
extern std::string DupQBIFN;       // the order being changed or copied, for order checking
extern std::string OrderSource;
extern int EventDefaultOD;
extern bool IsUDGroup;
extern bool XfInToOutNow;
extern bool XferOuttoInOnMeds;
extern bool SaveAsCurrent;         // the delay event has occurred: save as a current order

class TResponses : public rtl::TObject {
public:
    TResponses();
    ~TResponses() override;

    void Clear();
    // Every response of the prompt but the one of that instance (0: all of them).
    void Clear(const std::string& APromptID, int SaveInstance);
    void Remove(const std::string& APromptID, int AnInstance);

    const std::string& Dialog() const { return FDialog; }
    // Loads the dialog's prompts and sorts them by their sequence.
    void SetDialog(const std::string& Value);
    const std::string& DialogDisplayName() const { return FDialogDisplayName; }
    void SetDialogDisplayName(const std::string& Value) { FDialogDisplayName = Value; }
    int DisplayGroup() const { return FDisplayGroup; }
    void SetDisplayGroup(int Value) { FDisplayGroup = Value; }
    const std::string& CopyOrder() const { return FCopyOrder; }
    void SetCopyOrder(const std::string& AnID);
    const std::string& EditOrder() const { return FEditOrder; }
    void SetEditOrder(const std::string& AnID);
    const std::string& TransferOrder() const { return FTransferOrder; }
    void SetTransferOrder(const std::string& Value) { FTransferOrder = Value; }
    char EventType() const { return FEventType; }
    int EventIFN() const { return FEventIFN; }
    void SetEventIFN(int Value) { FEventIFN = Value; }
    const std::string& EventName() const { return FEventName; }
    void SetEventName(const std::string& Value) { FEventName = Value; }
    double LogTime() const { return FLogTime; }
    void SetLogTime(double Value) { FLogTime = Value; }
    int QuickOrder() const { return FQuickOrder; }
    void SetQuickOrder(int AnIEN);
    void SetQuickOrderByID(const std::string& AnID);
    rtl::TStringList* OrderChecks() {
        ++FGeneration;
        return &FOrderChecks;
    }
    std::string OrderText() const { return GetOrderText(); }
    const std::string& VarLeading() const { return FVarLeading; }
    void SetVarLeading(const std::string& Value) {
        ++FGeneration;
        FVarLeading = Value;
    }
    const std::string& VarTrailing() const { return FVarTrailing; }
    void SetVarTrailing(const std::string& Value) {
        ++FGeneration;
        FVarTrailing = Value;
    }
    // the list given out to be changed counts as changed
    TResponseList& TheList() {
        ++FGeneration;
        return FResponseList;
    }
    const TResponseList& TheList() const { return FResponseList; }
    const std::vector<std::unique_ptr<TPrompt>>& Prompts() const { return FPrompts; }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    bool OrderContainsObjects() const { return FOrderContainsObjects; }
    void SetOrderContainsObjects(bool Value) { FOrderContainsObjects = Value; }
    const std::string& ViewName() const { return FViewName; }
    int Specialty() const { return FSpecialty; }
    double Effective() const { return FEffective; }
    const std::shared_ptr<TParentEvent>& ParentEvent() const { return FParentEvent; }

    void SetEventDelay(const TOrderDelayEvent& AnEvent);
    void SetPromptFormat(const std::string& APromptID, const std::string& NewFormat);

    TResponse* FindResponseByName(const std::string& APromptID, int AnInstance) const;
    std::string IValueFor(const std::string& APromptID, int AnInstance) const;
    std::string EValueFor(const std::string& APromptID, int AnInstance) const;
    int InstanceCount(const std::string& APromptID) const;
    int NextInstance(const std::string& APromptID, int LastInstance) const;
    int TotalRows() const;
    bool PromptExists(const std::string& APromptID) const;
    int GetIENForPrompt(const std::string& APromptID) const;
    std::string OrderCRC() const;

    void Update(const std::string& APromptID, int AnInstance, const std::string& AnIValue, const std::string& AnEValue);
    // Update of a response known not to be there yet (its prompt cleared first), without the search.
    void Add(const std::string& APromptID, int AnInstance, const std::string& AnIValue, const std::string& AnEValue);
    // Moves on with every change of the responses or of how they are worded, so a dialog can tell
    // that the responses it built are still the ones it holds.
    unsigned long Generation() const { return FGeneration; }
    void SetControl(ui::TControl* AControl, const std::string& APromptID, int AnInstance);

    // Saves the responses as a new unsigned order and fills AnOrder from the host's reply.
    void SaveOrder(TOrder& AnOrder, int DlgIEN, bool IsIMOOrder);
    void SaveQuickOrder(int& ANewIEN, const std::string& ADisplayName);
    void BuildOCItems(rtl::TStrings* AList, std::string& AStartDtTm, const std::string& AFillerID);

private:
    struct TTextIndex;
    std::string GetOrderText() const;
    std::string FormatResponse(const TPrompt& APrompt, const std::string& AValue, int AnInstance, bool& Exclude) const;
    void AppendChildren(const TPrompt& AParent, std::string& APiece, int AnInstance) const;
    TResponse* FindResponseByIEN(int APromptIEN, int AnInstance) const;
    static void SetValues(TResponse& AResponse, const std::string& AnIValue, const std::string& AnEValue);
    TPrompt* FindPromptByIEN(int AnIEN) const;
    void LoadFrom(const std::string& AnID);

    std::string FDialog;
    std::string FDialogDisplayName;
    TResponseList FResponseList;
    std::vector<std::unique_ptr<TPrompt>> FPrompts;
    std::string FCopyOrder, FEditOrder, FTransferOrder;
    int FDisplayGroup = 0;
    int FQuickOrder = 0;
    rtl::TStringList FOrderChecks;
    std::string FVarLeading, FVarTrailing;
    char FEventType = '\0';
    int FEventIFN = 0;
    std::string FEventName;
    int FSpecialty = 0;
    double FEffective = 0;
    std::shared_ptr<TParentEvent> FParentEvent = std::make_shared<TParentEvent>();
    double FLogTime = 0;
    std::string FViewName;
    bool FCancel = false;
    bool FOrderContainsObjects = false;
    // while the order text is built: the lookups by prompt and instance, so it grows linearly
    mutable const TTextIndex* FIndex = nullptr;
    unsigned long FGeneration = 0;
};

// ---- The layout of the response list

// The response list as the host takes it; the first pass takes the patient instructions off the
// end of the sig and, with IVRules, words an infusion's duration. The responses change with it.
TSubscriptList SetupQBDIALOG(TResponseList& AList, bool IVRules);
// The infusion duration as the host words it; other values unchanged.
std::string IVDaysText(const std::string& AValue);
// The sig without the patient instructions where they end it as whole words.
std::string SigWithoutPI(const std::string& ASig, const std::string& API);

// ---- Server calls of the unit

void LoadDialogDefinition(std::vector<std::unique_ptr<TPrompt>>& Dest, const std::string& DialogName);
void LoadResponses(TResponseList& Dest, const std::string& OrderID, bool& HasObjects);
// Reads a "QBWDX LOADRSP" reply.
void ExtractToResponses(TResponseList& Dest, const rtl::TStrings* Src, bool& HasObjects);
// The twelve parameters of "QBWDX SAVE" (the list as parameter 8).
std::vector<TCallParam> NewOrderParams(const TOrder& AnOrder, const TConstructOrder& ConstructOrder,
                                       const std::string& OrderSource);
void PutNewOrder(TOrder& AnOrder, const TConstructOrder& ConstructOrder, const std::string& OrderSource);
void PutQuickOrder(int& NewIEN, const std::string& CRC, const std::string& DisplayName, int DGroup,
                   TResponseList& ResponseList);
void IdentifyDialog(TDialogNames& DialogNames, int ADialog);
void LoadOrderPrompting(std::vector<std::unique_ptr<TDialogItem>>& Dest, int ADialog);
void ExtractOrderPrompting(std::vector<std::unique_ptr<TDialogItem>>& Dest, const rtl::TStrings* Src);

}  // namespace zelt
