// The parameters of a remote procedure call: literal, reference and list values, in order.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"

namespace zelt {

// On the wire the first six are the type digits 0 to 5; undefined is never sent.
enum class TParamType { literal, reference, list, global, empty, stream, undefined };

// The subscript-to-value map of a list parameter, in insertion order unless Sorted. Subscripts
// are told apart by case, as the server's are.
class TMult : public rtl::TComponent {
public:
    explicit TMult(rtl::TComponent* AOwner);
    ~TMult() override;

    // Raises rtl::Exception "<name>[<subscript>]" CR LF "is undefined" when the subscript is new.
    const std::string& Value(const std::string& Subscript) const;
    // Appends a new subscript, or replaces the value of a known one.
    void SetValue(const std::string& Subscript, const std::string& Value);

    int Count() const { return FMultiple->Count(); }
    std::string First() const;
    std::string Last() const;
    // Empty text outside 0..Count-1.
    std::string Subscript(int Index) const;
    // The value at Index, for walking the map in order.
    const std::string& ValueAt(int Index) const;
    // The index of a subscript, or -1.
    int Position(const std::string& Subscript) const;
    // The next subscript in list order for Direction > 0, the previous for Direction < 0; empty
    // at either end or for an unknown subscript. An empty start gives First (> 0) or Last.
    std::string Order(const std::string& StartSubscript, int Direction) const;

    // From another TMult, pair by pair; from a text list (rtl::TStrings), line i becomes the
    // value of subscript i in decimal, counting from 0.
    void Assign(const rtl::TPersistent* Source) override;
    void ClearAll();

    bool Sorted() const { return FMultiple->Sorted(); }
    void SetSorted(bool Value);

private:
    std::string UndefinedText(const std::string& Subscript) const;
    void Reindex();

    // The subscripts, each carrying its value in an attached text object the list owns.
    std::unique_ptr<rtl::TStringList> FMultiple;
    // Where each subscript is while the list is not sorted (a sorted list is searched instead).
    std::unordered_map<std::string, int> FIndex;
};

// One parameter: its type, its value and, for a list, its subscripts.
class TParamRecord : public rtl::TComponent {
public:
    explicit TParamRecord(rtl::TComponent* AOwner);

    TParamType PType() const { return FPType; }
    void SetPType(TParamType Value) { FPType = Value; }
    const std::string& Value() const { return FValue; }
    void SetValue(const std::string& Value) { FValue = Value; }
    TMult& Mult() const { return *FMult; }

private:
    TParamType FPType = TParamType::undefined;
    std::string FValue;
    TMult* FMult;  // owned through the component tree, named "Mult"
};

// The ordered parameters of the next call, indexed from 0; owned by the broker.
class TParams : public rtl::TComponent {
public:
    explicit TParams(rtl::TComponent* AOwner);

    // Reading past the end grows the list; an empty slot gets a new undefined record.
    TParamRecord& operator[](int Index) { return *ParamArr(Index); }
    TParamRecord* ParamArr(int Index);
    // Grows the list likewise; Record is stored (and owned from then on) only when the slot is
    // empty.
    void SetParamArr(int Index, TParamRecord* Record);
    // The record in a slot without filling it: nullptr for an empty slot or beyond the end.
    const TParamRecord* Peek(int Index) const;
    // The slot of a record, or -1.
    int IndexOf(const TParamRecord* Record) const;

    int Count() const { return static_cast<int>(FSlots.size()); }
    // Frees every record with its Mult.
    void Clear();
    // Clears, then copies value, type and Mult of every record of a TParams, index by index.
    void Assign(const rtl::TPersistent* Source) override;

    ~TParams() override;

private:
    void Grow(int Index);

    std::vector<TParamRecord*> FSlots;  // nullptr is an empty slot; records are owned children
};

}  // namespace zelt
