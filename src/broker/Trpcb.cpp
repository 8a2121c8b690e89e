// Parameter records, their list maps and the parameter list.
#include "broker/Trpcb.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/rtl/Exceptions.h"

namespace zelt {

namespace {

// Frees a component that its owner holds, taking it off the owner's list first.
void FreeOwned(rtl::TComponent* component) {
    if (!component) return;
    if (component->Owner()) component->Owner()->RemoveComponent(component);
    std::unique_ptr<rtl::TComponent> release(component);
}

}  // namespace

// ---- TMult

namespace {

// The value a subscript carries in the list's object slot.
class TMultValue : public rtl::TObject {
public:
    explicit TMultValue(const std::string& text) : Text(text) {}
    std::string Text;
};

const std::string& TextOf(const rtl::TStringList& list, int index) {
    return static_cast<const TMultValue*>(list.Objects(index))->Text;
}

}  // namespace

TMult::TMult(rtl::TComponent* AOwner)
    : rtl::TComponent(AOwner), FMultiple(std::make_unique<rtl::TStringList>(true)) {
    FMultiple->SetCaseSensitive(true);
}

TMult::~TMult() = default;

std::string TMult::UndefinedText(const std::string& Subscript) const {
    std::string text =
        (Name().empty() ? "TMult_instance" : Name()) + "[" + Subscript + "]" + "\r\nis undefined";
    // A map of a broker's parameter says which broker and which parameter.
    auto* record = dynamic_cast<const TParamRecord*>(Owner());
    auto* params = record ? dynamic_cast<const TParams*>(record->Owner()) : nullptr;
    if (params && params->Owner()) {
        const std::string& broker = params->Owner()->Name();
        text = (broker.empty() ? "TRPCBroker_instance" : broker) + ".Param[" +
               std::to_string(params->IndexOf(record)) + "]." + text;
    }
    return text;
}

const std::string& TMult::Value(const std::string& Subscript) const {
    int at = Position(Subscript);
    if (at < 0) throw rtl::Exception(UndefinedText(Subscript));
    return TextOf(*FMultiple, at);
}

void TMult::SetValue(const std::string& Subscript, const std::string& Value) {
    int at = Position(Subscript);
    if (at >= 0) {
        static_cast<TMultValue*>(FMultiple->Objects(at))->Text = Value;
        return;
    }
    auto value = std::make_unique<TMultValue>(Value);
    int added = FMultiple->AddObject(Subscript, value.get());
    value.release();  // the list owns it now
    if (!FMultiple->Sorted()) FIndex.emplace(Subscript, added);
}

std::string TMult::First() const {
    return Subscript(0);
}

std::string TMult::Last() const {
    return Subscript(Count() - 1);
}

std::string TMult::Subscript(int Index) const {
    if (Index < 0 || Index >= Count()) return {};
    return FMultiple->Strings(Index);
}

const std::string& TMult::ValueAt(int Index) const {
    if (Index < 0 || Index >= Count())
        throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return TextOf(*FMultiple, Index);
}

int TMult::Position(const std::string& Subscript) const {
    if (FMultiple->Sorted()) {
        int at = -1;
        return FMultiple->Find(Subscript, at) ? at : -1;
    }
    auto found = FIndex.find(Subscript);
    return found == FIndex.end() ? -1 : found->second;
}

std::string TMult::Order(const std::string& StartSubscript, int Direction) const {
    if (StartSubscript.empty()) return Direction > 0 ? First() : Last();
    int at = Position(StartSubscript);
    if (at < 0) return {};
    return Subscript(Direction > 0 ? at + 1 : Direction < 0 ? at - 1 : at);
}

void TMult::Assign(const rtl::TPersistent* Source) {
    if (Source == this) return;
    if (auto* other = dynamic_cast<const TMult*>(Source)) {
        ClearAll();
        for (int i = 0; i < other->Count(); ++i) SetValue(other->Subscript(i), other->ValueAt(i));
        return;
    }
    if (auto* lines = dynamic_cast<const rtl::TStrings*>(Source)) {
        ClearAll();
        for (int i = 0; i < lines->Count(); ++i) SetValue(std::to_string(i), lines->Strings(i));
        return;
    }
    rtl::TComponent::Assign(Source);  // raises for kinds it cannot take
}

void TMult::ClearAll() {
    FMultiple->Clear();
    FIndex.clear();
}

void TMult::SetSorted(bool Value) {
    if (Value == Sorted()) return;
    FMultiple->SetSorted(Value);
    Reindex();
}

void TMult::Reindex() {
    FIndex.clear();
    if (FMultiple->Sorted()) return;
    for (int i = 0; i < Count(); ++i) FIndex.emplace(FMultiple->Strings(i), i);
}

// ---- TParamRecord

TParamRecord::TParamRecord(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
    FMult = rtl::Create<TMult>(this);
    FMult->SetName("Mult");
}

// ---- TParams

TParams::TParams(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

TParams::~TParams() {
    Clear();
}

void TParams::Grow(int Index) {
    if (Index < 0)
        throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
    if (static_cast<size_t>(Index) >= FSlots.size())
        FSlots.resize(static_cast<size_t>(Index) + 1, nullptr);
}

TParamRecord* TParams::ParamArr(int Index) {
    Grow(Index);
    TParamRecord*& slot = FSlots[static_cast<size_t>(Index)];
    if (!slot) slot = rtl::Create<TParamRecord>(this);
    return slot;
}

void TParams::SetParamArr(int Index, TParamRecord* Record) {
    Grow(Index);
    TParamRecord*& slot = FSlots[static_cast<size_t>(Index)];
    if (slot || !Record) return;
    InsertComponent(Record);
    slot = Record;
}

const TParamRecord* TParams::Peek(int Index) const {
    if (Index < 0 || Index >= Count()) return nullptr;
    return FSlots[static_cast<size_t>(Index)];
}

int TParams::IndexOf(const TParamRecord* Record) const {
    auto found = std::find(FSlots.begin(), FSlots.end(), Record);
    return found == FSlots.end() ? -1 : static_cast<int>(found - FSlots.begin());
}

void TParams::Clear() {
    std::vector<TParamRecord*> records;
    records.swap(FSlots);
    for (TParamRecord* record : records) FreeOwned(record);
}

void TParams::Assign(const rtl::TPersistent* Source) {
    auto* other = dynamic_cast<const TParams*>(Source);
    if (!other) {
        rtl::TComponent::Assign(Source);
        return;
    }
    if (other == this) return;
    Clear();
    for (int i = 0; i < other->Count(); ++i) {
        TParamRecord& record = (*this)[i];
        if (const TParamRecord* from = other->Peek(i)) {
            record.SetValue(from->Value());
            record.SetPType(from->PType());
            record.Mult().Assign(&from->Mult());
        }
    }
}

}  // namespace zelt
