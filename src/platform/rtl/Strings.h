// Lists of text lines with an object per line: the abstract TStrings and the TStringList that
// keeps its lines itself (sorted or not, name=value pairs, delimited text, files); and the
// character counting of UTF-8 text that edits, lists and reports share.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/SysUtils.h"  // AnsiCompareText and AnsiCompareStr order the lists

namespace rtl {

// UTF-8 text counted in characters (code points), as the user sees it. A character starts at
// every byte that is not a continuation byte (10xxxxxx).
int Utf8Length(std::string_view S);
// The byte offset of the character at index Chars; the end of S when it is past the last one.
size_t Utf8Offset(std::string_view S, int Chars);
// Count characters from character index Start (0-based); shorter at the end of S.
std::string Utf8Copy(std::string_view S, int Start, int Count);
// The first Count characters.
std::string Utf8Left(std::string_view S, int Count);
// The characters of S, each as the bytes that make it up; a byte that starts no valid sequence
// (or a sequence cut short) stands alone.
std::vector<std::string> Utf8Chars(std::string_view S);
// Whether S is well-formed UTF-8 (lead bytes with their continuation bytes, nothing cut short).
bool IsValidUtf8(std::string_view S);
// The byte offset where the character that starts at byte At ends: past At and the continuation
// bytes that follow it, the way Utf8Length counts characters.
size_t Utf8CharEnd(std::string_view S, size_t At);

// One character read from UTF-8 text by its code. A byte that starts no well-formed sequence (a
// stray continuation, a sequence cut short, an overlong form, a surrogate, a code past U+10FFFF)
// is read alone, as U+FFFD and not Valid.
struct TUtf8Char {
    char32_t Code;
    size_t Length;  // bytes taken, at least 1
    bool Valid;
};
// The character that starts at byte At, which must be inside S.
TUtf8Char Utf8Decode(std::string_view S, size_t At);
// Code written as UTF-8; a code that no sequence holds (a surrogate, past U+10FFFF) as U+FFFD.
void AppendUtf8(std::string& Out, char32_t Code);
// UTF-16 text, as plug-ins take it: a character past U+FFFF is a pair of surrogates, a byte that
// starts no sequence is U+FFFD; back, a pair makes one character and a lone surrogate U+FFFD.
std::u16string Utf8ToUtf16(std::string_view S);
std::string Utf16ToUtf8(std::u16string_view S);

// The line break Text writes after every line; SetText also accepts a bare CR or LF.
inline constexpr const char* sLineBreak = "\r\n";

// Small integers kept in a list's Objects slot. Such a value is never a real object: a list that
// owns its objects must not hold one.
TObject* IntToObject(intptr_t Value);
intptr_t ObjectToInt(const TObject* Object);

class TStrings : public TPersistent {
public:
    // What a derived list must provide.
    virtual std::string Get(int Index) const = 0;
    virtual int GetCount() const = 0;
    virtual TObject* GetObject(int Index) const;
    virtual void Put(int Index, const std::string& S);
    virtual void PutObject(int Index, TObject* AObject);
    virtual void Insert(int Index, const std::string& S) = 0;
    virtual void InsertObject(int Index, const std::string& S, TObject* AObject);
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;

    virtual int Add(const std::string& S);
    virtual int AddObject(const std::string& S, TObject* AObject);
    virtual void AddStrings(const TStrings* Strings);
    virtual void Exchange(int Index1, int Index2);
    virtual void Move(int CurIndex, int NewIndex);
    virtual int IndexOf(const std::string& S) const;
    virtual int IndexOfName(const std::string& Name) const;
    virtual int IndexOfObject(const TObject* AObject) const;

    // Copies lines, objects (the pointers, not the objects) and the delimiter settings.
    void Assign(const TPersistent* Source) override;

    int Count() const { return GetCount(); }
    std::string Strings(int Index) const { return Get(Index); }
    void SetStrings(int Index, const std::string& S) { Put(Index, S); }
    std::string operator[](int Index) const { return Get(Index); }
    TObject* Objects(int Index) const { return GetObject(Index); }
    void SetObjects(int Index, TObject* AObject) { PutObject(Index, AObject); }

    // Name=value lines: the name is the text before the first separator, "" when there is none.
    std::string Names(int Index) const;
    std::string Values(const std::string& Name) const;
    // An empty value deletes the line; a new name adds a line.
    void SetValues(const std::string& Name, const std::string& Value);
    std::string ValueFromIndex(int Index) const;
    char NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(char Value) { FNameValueSeparator = Value; }

    // Every line followed by a line break.
    std::string Text() const;
    virtual void SetText(const std::string& Value);

    // Delimited text: lines joined by Delimiter, quoted with QuoteChar when they hold the
    // delimiter, the quote, or (unless StrictDelimiter) blanks and control characters.
    std::string DelimitedText() const;
    void SetDelimitedText(const std::string& Value);
    // The same with "," and '"' whatever Delimiter, QuoteChar and StrictDelimiter say.
    std::string CommaText() const;
    void SetCommaText(const std::string& Value);
    char Delimiter() const { return FDelimiter; }
    void SetDelimiter(char Value) { FDelimiter = Value; }
    char QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(char Value) { FQuoteChar = Value; }
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool Value) { FStrictDelimiter = Value; }

    // Changes between BeginUpdate and the matching EndUpdate are reported once, at the end.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Lines as UTF-8, one per line of the file; the file is written with CR LF line breaks.
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName) const;

protected:
    virtual void SetUpdateState(bool Updating);
    virtual int CompareStrings(std::string_view S1, std::string_view S2) const;
    [[noreturn]] static void Error(const std::string& Message);
    [[noreturn]] static void IndexError(int Index);
    // Whether lines may only be put where their order says (a sorted list).
    virtual bool KeepsOrder() const { return false; }

private:
    std::string DelimitedWith(char Delim, char Quote, bool Strict) const;
    void SetDelimitedWith(const std::string& Value, char Delim, char Quote, bool Strict);

    int FUpdateCount = 0;
    char FNameValueSeparator = '=';
    char FDelimiter = ',';
    char FQuoteChar = '"';
    bool FStrictDelimiter = false;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
using TStringListSortCompare = std::function<int(TStringList* List, int Index1, int Index2)>;

class TStringList : public TStrings {
public:
    TStringList() = default;
    explicit TStringList(bool OwnsObjects) : FOwnsObjects(OwnsObjects) {}
    // Frees the lines' objects in index order when the list owns them.
    ~TStringList() override;

    std::string Get(int Index) const override;
    // The line itself, without the copy Get makes; good until the list changes.
    const std::string& LineRef(int Index) const;
    int GetCount() const override { return static_cast<int>(FList.size()); }
    TObject* GetObject(int Index) const override;
    // Replacing an object does not free the old one, even when the list owns its objects.
    void Put(int Index, const std::string& S) override;
    void PutObject(int Index, TObject* AObject) override;
    void Insert(int Index, const std::string& S) override;
    void InsertObject(int Index, const std::string& S, TObject* AObject) override;
    void Delete(int Index) override;
    void Clear() override;

    // In a sorted list, Add puts the line at its place and answers that index; an equal line
    // already there is kept (dupIgnore, answering its index) or raises (dupError).
    int Add(const std::string& S) override;
    int AddObject(const std::string& S, TObject* AObject) override;
    // Both put the lines straight into the list (a list that keeps its lines sorted adds them one
    // by one); a derived list that watches Add or InsertItem must override them as well.
    void AddStrings(const TStrings* Strings) override;
    void SetText(const std::string& Value) override;
    void Exchange(int Index1, int Index2) override;
    void Move(int CurIndex, int NewIndex) override;
    int IndexOf(const std::string& S) const override;
    int IndexOfName(const std::string& Name) const override;

    // Binary search of a sorted list: true when S is there; Index is its position (the first of
    // equal lines when duplicates are accepted), else the place where S would go.
    virtual bool Find(const std::string& S, int& Index) const;
    virtual void Sort();
    // Quick sort by Compare; does nothing on a list whose Sorted flag is set.
    virtual void CustomSort(const TStringListSortCompare& Compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);
    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    virtual void Changed();
    virtual void Changing();
    void SetUpdateState(bool Updating) override;
    int CompareStrings(std::string_view S1, std::string_view S2) const override;
    bool KeepsOrder() const override { return FSorted; }
    // Puts the line at Index without any check of order.
    virtual void InsertItem(int Index, const std::string& S, TObject* AObject);

private:
    struct TStringItem {
        std::string FString;
        TObject* FObject = nullptr;
    };

    // The lines in one vector while the list is short or grows only at its end; a long list that
    // has a line put into its middle (a sorted list's Add) splits into blocks of a few hundred
    // lines, so that such a line moves only the lines of its block.
    class TItems {
    public:
        size_t size() const { return FSize; }
        bool empty() const { return FSize == 0; }
        TStringItem& operator[](size_t Index) {
            if (FBlocks.size() == 1) return FBlocks.front()[Index];
            const auto [block, at] = Locate(Index);
            return FBlocks[block][at];
        }
        const TStringItem& operator[](size_t Index) const {
            if (FBlocks.size() == 1) return FBlocks.front()[Index];
            const auto [block, at] = Locate(Index);
            return FBlocks[block][at];
        }
        void push_back(TStringItem Item);
        void insert(size_t Index, TStringItem Item);
        void erase(size_t Index);
        // Room for Count lines while the lines are in one vector.
        void reserve(size_t Count);
        // All the lines in order; the store is left empty.
        std::vector<TStringItem> take();
        // The index of the first line for which Match is true, or npos.
        template <class TMatch>
        size_t IndexWhere(const TMatch& Match) const {
            for (size_t b = 0; b < FBlocks.size(); ++b) {
                const std::vector<TStringItem>& lines = FBlocks[b];
                const TStringItem* first = lines.data();
                for (const TStringItem *item = first, *end = first + lines.size(); item != end; ++item)
                    if (Match(*item)) return FStarts[b] + static_cast<size_t>(item - first);
            }
            return npos;
        }
        static constexpr size_t npos = static_cast<size_t>(-1);

    private:
        static constexpr size_t Block = 256;
        std::pair<size_t, size_t> Locate(size_t Index) const;
        void SplitIntoBlocks();

        std::vector<std::vector<TStringItem>> FBlocks;
        std::vector<size_t> FStarts;  // the index of each block's first line
        size_t FSize = 0;
    };

    void CheckIndex(int Index) const;
    void QuickSort(int L, int R, const TStringListSortCompare& Compare);
    void ExchangeItems(int Index1, int Index2);

    TItems FList;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
    bool FCaseSensitive = false;
    bool FOwnsObjects = false;
};

}  // namespace rtl
