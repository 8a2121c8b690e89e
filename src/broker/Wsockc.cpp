// Framing, connect, the exchange with its time limit, and the socket layer's errors.
#include "broker/Wsockc.h"

#include <poll.h>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/net/CodePage.h"
#include "platform/net/Winsock.h"

namespace zelt {

namespace {

constexpr char EndMark = '\x04';
constexpr char ServerErrorMark = '\x18';
constexpr size_t ChunkSize = 32767;
constexpr size_t TextBlockSize = 256 * 1024;
constexpr size_t ShortText = 4096;
constexpr size_t KeptCallBuffer = 64 * 1024;  // a call's framing buffer kept for the next call  // text that arrives with its reply's first bytes, as most does
constexpr int ConnectTimeLimit = 30;  // seconds, for the connect exchange
constexpr int RefusedStatus = 10002;

std::string Padded(size_t number, int digits) {
    std::string text = std::to_string(number);
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return text;
}

std::string CountedPack(std::string_view S, int N, const char* packer) {
    std::string length = std::to_string(S.size());
    if (static_cast<int>(length.size()) > N)
        throw rtl::Exception(std::string("In generation of message to server, call to ") + packer +
                             " where Length of string of " + std::to_string(length.size()) +
                             " chars exceeds number of chars for output length (" +
                             std::to_string(N) + ")");
    return Padded(S.size(), N) + std::string(S);
}

std::string BytePack(std::string_view S, const char* packer) {
    if (S.size() > 255)
        throw rtl::Exception(std::string("In generation of message to server, call to ") + packer +
                             " with Length of string of " + std::to_string(S.size()) +
                             " chars which exceeds max of 255 chars");
    return std::string(1, static_cast<char>(S.size())) + std::string(S);
}

// The text in the wire's code page put behind room for its length, which is then filled in: a
// call is framed in one string rather than one made for each piece.
void AppendCountedWire(std::string& out, std::string_view text, int N, const char* packer) {
    const size_t at = out.size();
    const auto digits = static_cast<size_t>(N);
    out.append(digits, '0');
    rtl::AppendUtf8AsWindows1252(out, text);
    size_t length = out.size() - at - digits;
    // the digits from the last, while the length lasts: what is left over did not fit
    for (size_t i = digits; i > 0 && length > 0; --i, length /= 10)
        out[at + i - 1] = static_cast<char>('0' + length % 10);
    if (length > 0)
        throw rtl::Exception(std::string("In generation of message to server, call to ") + packer +
                             " where Length of string of " +
                             std::to_string(std::to_string(out.size() - at - digits).size()) +
                             " chars exceeds number of chars for output length (" +
                             std::to_string(N) + ")");
}

// The text in the wire's code page behind its length byte; answers its length, which the caller
// checks with CheckByteWire (a call's parameters are checked before its names).
size_t AppendByteWire(std::string& out, std::string_view text) {
    const size_t at = out.size();
    out += '\0';
    rtl::AppendUtf8AsWindows1252(out, text);
    const size_t size = out.size() - at - 1;
    out[at] = static_cast<char>(size);
    return size;
}

void CheckByteWire(size_t size, const char* packer) {
    if (size > 255)
        throw rtl::Exception(std::string("In generation of message to server, call to ") + packer +
                             " with Length of string of " + std::to_string(size) +
                             " chars which exceeds max of 255 chars");
}

// The callback form's five-digit size of everything after it; a size that would wrap is refused.
std::string CallbackSize(std::string_view rest) {
    return CountedPack(rest, 5, "StrPack").substr(0, 5);
}

const char* ParamTypeWord(TParamType type) {
    switch (type) {
        case TParamType::global:
            return "global";
        case TParamType::empty:
            return "empty";
        default:
            return "stream";
    }
}

// A reply owed on a connection after a time-out, and how far it had come.
struct TLateReply {
    TReplyReader Reader;
    bool Broken = false;  // the time-out cut a message short: the connection cannot be resumed
};

std::mutex LateMutex;
std::map<int, TLateReply> LateReplies;  // by socket handle, shared by every socket layer object
// How many there are, read without the lock: every call asks, and almost always none is owed.
std::atomic<size_t> LateCount{0};

void RememberLate(int socket, TReplyReader& reader, bool broken) {
    if (socket < 0) return;
    std::lock_guard lock(LateMutex);
    LateReplies[socket] = TLateReply{std::move(reader), broken};
    LateCount.store(LateReplies.size(), std::memory_order_release);
}

std::optional<TLateReply> TakeLate(int socket) {
    std::lock_guard lock(LateMutex);
    auto found = LateReplies.find(socket);
    if (found == LateReplies.end()) return std::nullopt;
    TLateReply late = std::move(found->second);
    LateReplies.erase(found);
    LateCount.store(LateReplies.size(), std::memory_order_release);
    return late;
}

bool HasLate(int socket) {
    if (LateCount.load(std::memory_order_acquire) == 0) return false;
    std::lock_guard lock(LateMutex);
    return LateReplies.count(socket) != 0;
}

void ForgetLate(int socket) {
    std::lock_guard lock(LateMutex);
    LateReplies.erase(socket);
    LateCount.store(LateReplies.size(), std::memory_order_release);
}

// The hooks are set once and read for every call: shared rather than copied, and not looked for
// at all while none are set.
std::mutex CursorMutex;
std::shared_ptr<const TSocketCursorHooks> CursorHooks;
std::atomic<bool> CursorHooksSet{false};

std::shared_ptr<const TSocketCursorHooks> CurrentCursorHooks() {
    if (!CursorHooksSet.load(std::memory_order_acquire)) return nullptr;
    std::lock_guard lock(CursorMutex);
    return CursorHooks;
}

void RestoreCursor() {
    std::shared_ptr<const TSocketCursorHooks> hooks = CurrentCursorHooks();
    if (hooks && hooks->Restore) hooks->Restore();
}

// The hourglass for the length of one step, when the object may touch the cursor and no other
// cursor is set.
class THourglass {
public:
    explicit THourglass(bool allowed) {
        if (!allowed) return;
        FHooks = CurrentCursorHooks();
        if (FHooks && FHooks->IsDefault && FHooks->ShowHourglass && FHooks->IsDefault()) {
            FHooks->ShowHourglass();
            FShown = true;
        }
    }
    ~THourglass() {
        if (FShown && FHooks->Restore) FHooks->Restore();
    }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;

private:
    std::shared_ptr<const TSocketCursorHooks> FHooks;
    bool FShown = false;
};

// One receive buffer per thread, made on its first read: neither cleared nor made afresh for each
// reply, since only the bytes a receive put there are read. The thread's storage goes as the thread
// ends, before the program's exit handlers run, and one of those may still sign off (a session
// ended at exit): a read after that gets a buffer of its own that is never freed, as the program
// is ending.
thread_local char* ThreadReceiveBuffer = nullptr;
thread_local bool ReceiveBufferGone = false;

struct TReceiveBufferOwner {
    ~TReceiveBufferOwner() {
        delete[] ThreadReceiveBuffer;
        ThreadReceiveBuffer = nullptr;
        ReceiveBufferGone = true;
    }
};

char* ReceiveBuffer() {
    if (!ThreadReceiveBuffer) {
        ThreadReceiveBuffer = new char[ChunkSize];
        if (!ReceiveBufferGone) {
            thread_local TReceiveBufferOwner owner;
            static_cast<void>(owner);
        }
    }
    return ThreadReceiveBuffer;
}

// Blocks of replies' text, kept per thread for the next reply: the memory of a fresh block is
// touched afresh (the system hands it over page by page), a kept one is not.
constexpr size_t MaxSpareTextBlocks = 64;  // 16 MB

// Set once the thread's spare blocks are gone (as the thread ends), for readers that go later.
thread_local bool SpareTextBlocksGone = false;

struct TSpareTextBlocks {
    std::vector<std::unique_ptr<char[]>> Blocks;
    ~TSpareTextBlocks() { SpareTextBlocksGone = true; }
};

std::vector<std::unique_ptr<char[]>>& SpareTextBlocks() {
    thread_local TSpareTextBlocks spare;
    return spare.Blocks;
}

std::unique_ptr<char[]> SpareTextBlock() {
    if (SpareTextBlocksGone) return std::make_unique_for_overwrite<char[]>(TextBlockSize);
    std::vector<std::unique_ptr<char[]>>& spare = SpareTextBlocks();
    if (spare.empty()) return std::make_unique_for_overwrite<char[]>(TextBlockSize);
    std::unique_ptr<char[]> block = std::move(spare.back());
    spare.pop_back();
    return block;
}

// A text this long or longer is followed by the next reply's text going into one string of its
// size (see TakesRoom); below it, kept blocks are as quick and hold no memory for the caller.
constexpr size_t LongText = 2 << 20;
// The length of the thread's last text when it was long, else 0.
thread_local size_t RecentLongText = 0;

// Where a received piece of text ends (at the end mark; npos when the mark is not there) and
// whether every byte before that is ASCII: one look at the bytes for both, while they are fresh.
struct TTextLook {
    size_t End = std::string_view::npos;
    bool Ascii = true;
};

TTextLook LookAtText(std::string_view bytes) {
    const char* data = bytes.data();
    const size_t size = bytes.size();
    size_t at = 0;
    unsigned high = 0;
#if defined(__SSE2__)
    const __m128i mark = _mm_set1_epi8(EndMark);
    auto load = [&](size_t from) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
    };
    // 64 bytes a step while none is the mark, then 16 to find it
    for (; at + 64 <= size; at += 64) {
        __m128i a = load(at), b = load(at + 16), c = load(at + 32), d = load(at + 48);
        __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, mark), _mm_cmpeq_epi8(b, mark)),
                                     _mm_or_si128(_mm_cmpeq_epi8(c, mark), _mm_cmpeq_epi8(d, mark)));
        if (_mm_movemask_epi8(marks) != 0) break;
        high |= static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))));
    }
    for (; at + 16 <= size; at += 16) {
        __m128i v = load(at);
        auto marks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, mark)));
        auto highs = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (marks != 0) {
            unsigned first = static_cast<unsigned>(__builtin_ctz(marks));
            high |= highs & ((1u << first) - 1);
            return {at + first, high == 0};
        }
        high |= highs;
    }
#endif
    for (; at < size; ++at) {
        if (data[at] == EndMark) return {at, high == 0};
        high |= static_cast<unsigned char>(data[at]) >> 7;
    }
    return {std::string_view::npos, high == 0};
}

void WaitMilliseconds(int milliseconds) {
    poll(nullptr, 0, milliseconds);
}

}  // namespace

// ---- packing and text

std::string LPack(std::string_view S, int N) {
    return CountedPack(S, N, "LPack");
}

std::string SPack(std::string_view S) {
    return BytePack(S, "SPack");
}

std::string StrPack(std::string_view S, int P) {
    return CountedPack(S, P, "StrPack");
}

std::string VarPack(std::string_view S) {
    return "|" + BytePack(S.empty() ? "0" : S, "VarPack");
}

std::string ToWire(std::string_view text) {
    return rtl::Utf8ToWindows1252(text);
}

std::string FromWire(std::string_view bytes) {
    return rtl::Windows1252ToUtf8(bytes);
}

void SetSocketCursorHooks(TSocketCursorHooks hooks) {
    auto shared = std::make_shared<const TSocketCursorHooks>(std::move(hooks));
    std::lock_guard lock(CursorMutex);
    CursorHooks = std::move(shared);
    CursorHooksSet.store(true, std::memory_order_release);
}

// ---- reply reader

size_t TReplyReader::Feed(std::string_view bytes) {
    size_t used = 0;
    while (used < bytes.size() && FStage != TStage::Done) {
        FTouched = true;
        switch (FStage) {
            case TStage::SecurityLength:
            case TStage::ApplicationLength: {
                FWanted = static_cast<unsigned char>(bytes[used++]);
                bool security = FStage == TStage::SecurityLength;
                FStage = security ? TStage::Security : TStage::Application;
                if (FWanted == 0) FStage = security ? TStage::ApplicationLength : TStage::Text;
                break;
            }
            case TStage::Security:
            case TStage::Application: {
                std::string& segment = FStage == TStage::Security ? FSecurity : FApplication;
                size_t take = std::min(FWanted, bytes.size() - used);
                segment.append(bytes.substr(used, take));
                used += take;
                FWanted -= take;
                if (FWanted == 0)
                    FStage = FStage == TStage::Security ? TStage::ApplicationLength : TStage::Text;
                break;
            }
            case TStage::Text: {
                size_t end = TakeText(bytes.substr(used), false);
                used = end == std::string_view::npos ? bytes.size() : used + end + 1;
                break;
            }
            case TStage::Done:
                break;
        }
    }
    return used;
}

size_t TReplyReader::TakeText(std::string_view bytes, bool inPlace) {
    // looked at here, while the bytes are fresh, rather than all again at the end
    const TTextLook look = LookAtText(bytes);
    const size_t end = look.End;
    std::string_view piece = bytes.substr(0, end);
    FTextAscii = FTextAscii && look.Ascii;
    if (inPlace)
        FTextBlocks.back().Used += piece.size();
    else
        AppendText(piece);
    if (end != std::string_view::npos) FStage = TStage::Done;
    return end;
}

void TReplyReader::AppendText(std::string_view piece) {
    TakesRoom();  // the first text may come with the segments, before the socket layer asks
    // a short text goes into the string itself: a block is for text that grows
    if ((FIntoString || FText.size() + piece.size() <= ShortText) && FTextBlocks.empty()) {
        FText.append(piece);
        return;
    }
    while (!piece.empty()) {
        std::span<char> room = TextRoom(piece.size());
        std::memcpy(room.data(), piece.data(), room.size());
        FTextBlocks.back().Used += room.size();
        piece.remove_prefix(room.size());
    }
}

void TReplyReader::TTextBlocks::GiveBack() noexcept {
    if (empty()) return;  // a short reply's text took none, and the thread's spares are not looked up
    if (!SpareTextBlocksGone) {
        std::vector<std::unique_ptr<char[]>>& spare = SpareTextBlocks();
        for (TTextBlock& block : *this) {
            if (spare.size() >= MaxSpareTextBlocks) break;
            try {
                spare.push_back(std::move(block.Bytes));
            } catch (const std::bad_alloc&) {
                break;  // the block is freed with the rest
            }
        }
    }
    clear();
}

bool TReplyReader::TakesRoom() {
    if (!FRoomDecided) {
        FRoomDecided = true;
        if (RecentLongText >= LongText && FText.empty() && FTextBlocks.empty()) {
            FIntoString = true;
            FText.reserve(RecentLongText + RecentLongText / 8);
        }
    }
    return !FIntoString;
}

std::span<char> TReplyReader::TextRoom(size_t most) {
    FRoomDecided = true;
    if (FTextBlocks.empty() || FTextBlocks.back().Used == TextBlockSize)
        FTextBlocks.push_back({SpareTextBlock(), 0});
    TTextBlock& block = FTextBlocks.back();
    return {block.Bytes.get() + block.Used, std::min(most, TextBlockSize - block.Used)};
}

size_t TReplyReader::TextReceived(size_t count) {
    FTouched = true;
    const TTextBlock& block = FTextBlocks.back();
    size_t end = TakeText(std::string_view(block.Bytes.get() + block.Used, count), true);
    return end == std::string_view::npos ? count : end + 1;
}

const std::string& TReplyReader::Text() const {
    if (!FTextBlocks.empty()) {
        size_t size = FText.size();
        for (const TTextBlock& block : FTextBlocks) size += block.Used;
        FText.reserve(size);
        for (const TTextBlock& block : FTextBlocks) FText.append(block.Bytes.get(), block.Used);
        FTextBlocks.GiveBack();
    }
    return FText;
}

std::string TReplyReader::TakeUtf8Text() {
    size_t size = FText.size();
    for (const TTextBlock& block : FTextBlocks) size += block.Used;
    RecentLongText = size >= LongText ? size : 0;
    if (FTextAscii) {
        Text();
        std::string text = std::move(FText);
        FText.clear();  // a moved-from string is not promised to be empty
        // made for a longer reply than came: the caller does not keep the room
        if (text.capacity() >= LongText && text.size() < text.capacity() / 2) text.shrink_to_fit();
        return text;
    }
    std::string utf8;
    utf8.reserve(size + size / 8);
    rtl::AppendWindows1252AsUtf8(utf8, FText);
    for (const TTextBlock& block : FTextBlocks)
        rtl::AppendWindows1252AsUtf8(utf8, std::string_view(block.Bytes.get(), block.Used));
    FTextBlocks.GiveBack();
    FText.clear();
    return utf8;
}

// ---- framing, current form

std::string TJQWWinsock::BuildPar(const std::string& api, TParams& Params,
                                  const std::string& RpcVersion) {
    std::string message;
    FramePar(message, api, Params, RpcVersion);
    return message;
}

bool TJQWWinsock::FrameAsciiPar(std::string& message, const std::string& api, TParams& Params,
                                const std::string& RpcVersion) {
    if (FCountWidth > 9 || api.size() > 255 || RpcVersion.size() > 255 || !rtl::IsAscii(api) ||
        !rtl::IsAscii(RpcVersion))
        return false;
    size_t size = Prefix.size() + 5 + 1 + RpcVersion.size() + 1 + api.size() + 1 + 1;
    bool any = false;
    for (int i = 0; i < Params.Count(); ++i) {
        const TParamRecord& record = Params[i];
        const TParamType type = record.PType();
        if (type == TParamType::undefined) continue;
        if (type != TParamType::literal && type != TParamType::reference) return false;
        if (record.Value().size() > 999 || !rtl::IsAscii(record.Value())) return false;
        size += 5 + record.Value().size();
        any = true;
    }
    if (!any) size += 2;
    message.resize(size);
    char* at = message.data();
    auto put = [&at](std::string_view bytes) {
        std::memcpy(at, bytes.data(), bytes.size());
        at += bytes.size();
    };
    put(Prefix);
    put("11");
    *at++ = static_cast<char>('0' + FCountWidth);
    put("02");
    *at++ = static_cast<char>(RpcVersion.size());
    put(RpcVersion);
    *at++ = static_cast<char>(api.size());
    put(api);
    *at++ = '5';
    for (int i = 0; i < Params.Count(); ++i) {
        const TParamRecord& record = Params[i];
        if (record.PType() == TParamType::undefined) continue;
        const std::string& value = record.Value();
        *at++ = record.PType() == TParamType::literal ? '0' : '1';
        *at++ = static_cast<char>('0' + value.size() / 100);
        *at++ = static_cast<char>('0' + value.size() / 10 % 10);
        *at++ = static_cast<char>('0' + value.size() % 10);
        put(value);
        *at++ = 'f';
    }
    if (!any) put("4f");
    *at++ = EndMark;
    return true;
}

void TJQWWinsock::FramePar(std::string& message, const std::string& api, TParams& Params,
                           const std::string& RpcVersion) {
    // most calls carry only plain text in literals: their bytes go as they are
    if (FrameAsciiPar(message, api, Params, RpcVersion)) return;
    message.clear();
    message += Prefix;
    message += "11";
    if (FCountWidth < 10)
        message += static_cast<char>('0' + FCountWidth);
    else
        message += std::to_string(FCountWidth);
    message += "02";
    const size_t versionSize = AppendByteWire(message, RpcVersion);
    const size_t apiSize = AppendByteWire(message, api);
    message += '5';
    const size_t paramsAt = message.size();
    for (int i = 0; i < Params.Count(); ++i) {
        TParamRecord& record = Params[i];
        TParamType type = record.PType();
        if (type == TParamType::undefined) continue;
        if (FIsBackwardsCompatible &&
            (type == TParamType::global || type == TParamType::empty || type == TParamType::stream))
            throw EBrokerError(std::string("Use of ") + ParamTypeWord(type) +
                               " parameter type requires setting the TRPCBroker "
                               "IsBackwardsCompatible property to FALSE");
        switch (type) {
            case TParamType::literal:
                message += '0';
                AppendCountedWire(message, record.Value(), 3, "LPack");
                message += 'f';
                break;
            case TParamType::reference:
                message += '1';
                AppendCountedWire(message, record.Value(), 3, "LPack");
                message += 'f';
                break;
            case TParamType::empty:
                message += "4f";
                break;
            case TParamType::stream:
                message += '5';
                AppendCountedWire(message, record.Value(), 3, "LPack");
                message += 'f';
                break;
            case TParamType::list:
            case TParamType::global: {
                message += type == TParamType::list ? '2' : '3';
                TMult& mult = record.Mult();
                if (mult.Count() == 0) AppendCountedWire(message, "", 3, "LPack");
                for (int j = 0; j < mult.Count(); ++j) {
                    std::string subscript = mult.Subscript(j);
                    // an empty value cannot be told from a missing one on the server
                    if (mult.ValueAt(j).empty()) mult.SetValue(subscript, "\x01");
                    if (j > 0) message += 't';
                    AppendCountedWire(message, subscript, 3, "LPack");
                    AppendCountedWire(message, mult.ValueAt(j), 3, "LPack");
                }
                message += 'f';
                break;
            }
            case TParamType::undefined:
                break;
        }
    }
    CheckByteWire(versionSize, "SPack");
    CheckByteWire(apiSize, "SPack");
    if (message.size() == paramsAt) message += "4f";
    message += EndMark;
}

std::string TJQWWinsock::BuildConnect(const std::string& LocalAddress,
                                      const std::string& WorkstationName) const {
    return Prefix + "10" + std::to_string(FCountWidth) + "0" + "4" + SPack("TCPConnect") + "5" +
           "0" + LPack(ToWire(LocalAddress), 3) + "f" + "0" + LPack("0", 3) + "f" + "0" +
           LPack(ToWire(WorkstationName), 3) + "f" + EndMark;
}

std::string TJQWWinsock::BuildBye() const {
    return Prefix + "10" + std::to_string(FCountWidth) + "0" + "4" + SPack("#BYE#") + EndMark;
}

// ---- framing, callback form

std::string TJQWWinsock::BuildPar1(const std::string& api, TParams& Params,
                                   const std::string& RpcVersion) {
    std::string param;
    std::string listEntries;
    bool hasList = false;
    for (int i = 0; i < Params.Count(); ++i) {
        TParamRecord& record = Params[i];
        switch (record.PType()) {
            case TParamType::literal:
                param += StrPack("0" + ToWire(record.Value()), 3);
                break;
            case TParamType::reference:
                param += StrPack("1" + ToWire(record.Value()), 3);
                break;
            case TParamType::list: {
                record.SetValue(".x");
                param += StrPack("2.x", 3);
                TMult& mult = record.Mult();
                for (int j = 0; j < mult.Count(); ++j) {
                    std::string subscript = mult.Subscript(j);
                    if (mult.ValueAt(j).empty()) mult.SetValue(subscript, "\x01");
                    listEntries +=
                        StrPack(ToWire(subscript), 3) + StrPack(ToWire(mult.ValueAt(j)), 3);
                }
                listEntries += "000";
                hasList = true;
                break;
            }
            default:
                break;
        }
    }
    std::string body = StrPack(BuildHdr("JQW", "", "", "") + BuildApi(api, param, hasList), 5);
    std::string rest = VarPack(ToWire(RpcVersion)) + body + listEntries;
    return Prefix + CallbackSize(rest) + rest;
}

std::string TJQWWinsock::BuildHdr(const std::string& protocol, const std::string& hdr,
                                  const std::string& rpc, const std::string& misc) const {
    return StrPack(protocol + ";" + hdr + ";" + rpc + ";" + misc + ";", 3);
}

std::string TJQWWinsock::BuildApi(const std::string& n, const std::string& p, bool hasList) const {
    return StrPack(std::string(hasList ? "1" : "0") + ToWire(n) + "^" + StrPack(p, 5), 5);
}

std::string TJQWWinsock::BuildConnect1(const std::string& LocalAddress, int ListeningPort,
                                       const std::string& WorkstationName) const {
    std::string x = "TCPconnect^" + LocalAddress + "^" + std::to_string(ListeningPort) + "^" +
                    ToWire(WorkstationName) + "^";
    std::string rest = VarPack("1.108") + StrPack(x, 5);
    return Prefix + CallbackSize(rest) + rest;
}

std::string TJQWWinsock::BuildBye1() const {
    return Prefix + StrPack(StrPack("#BYE#", 5), 5);
}

// ---- errors and the time limit

rtl::TDeadline TJQWWinsock::Deadline() const {
    if (FNoTimeLimit) return std::nullopt;
    auto limit = HookTimeOut > 0 ? std::chrono::milliseconds(HookTimeOut * 1000LL)
                                 : std::chrono::milliseconds(50);
    return NetTimerStart + limit;
}

void TJQWWinsock::SetSocketError(int code) {
    // a wait cut short under the 0.05 s limit is a cancelled call, not a time-out
    SocketError = code == rtl::WSAETIMEDOUT && HookTimeOut <= 0 ? rtl::WSAEINTR : code;
}

void TJQWWinsock::NetError(const std::string& Action, int ErrType) {
    if (IsVisual) RestoreCursor();
    int code = SocketError;
    if (ErrType > 0) {
        code = ErrType;
    } else if (NetCallPending && HookTimeOut > 0 && !FNoTimeLimit &&
               rtl::TClock::now() >= NetTimerStart + std::chrono::seconds(HookTimeOut)) {
        code = rtl::WSAETIMEDOUT;
    }
    if (code == rtl::WSAEINTR || code == rtl::WSAETIMEDOUT) xFlush = true;
    NetCallPending = false;
    throw MakeBrokerError(Action, code);
}

// ---- the exchange

void TJQWWinsock::ReadReply(rtl::ITransport& Transport, TReplyReader& Reader,
                            const rtl::TDeadline& Deadline) {
    char* buffer = ReceiveBuffer();
    bool retried = false, waited = false;
    while (!Reader.Done()) {
        // the text goes straight into the reader's own room, not through the buffer, unless the
        // reader keeps it in one string
        bool direct = Reader.Stage() == TReplyReader::TStage::Text && Reader.TakesRoom();
        std::span<char> into = direct ? Reader.TextRoom(ChunkSize) : std::span(buffer, ChunkSize);
        rtl::ITransport::TReceived got;
        // the reply just asked for is not there yet: wait for it rather than try a read first
        if (!waited && Reader.Untouched()) {
            waited = true;
            got.Error = Transport.WaitForInput(Deadline);
        }
        if (got.Error == 0) got = Transport.Receive(into.data(), into.size(), Deadline);
        if (got.Error != 0) {
            if (got.Error != rtl::WSAETIMEDOUT && Reader.Untouched() && !retried) {
                retried = true;  // the first read of a reply gets a second chance
                WaitMilliseconds(100);
                continue;
            }
            SetSocketError(got.Error);
            NetError("recv", 0);
        }
        if (got.Count == 0) NetError("connection lost", rtl::WSAECONNRESET);
        if (direct)
            Reader.TextReceived(got.Count);
        else
            Reader.Feed(std::string_view(buffer, got.Count));
    }
}

void TJQWWinsock::DrainLateReply(rtl::ITransport& Transport, int Socket) {
    std::optional<TLateReply> late = TakeLate(Socket);
    if (!late) late = TLateReply{};
    xFlush = false;
    auto giveUp = [&](int code) {
        // the connection is out of step with its server: end it rather than misread a reply
        if (Socket >= 0) rtl::ShutdownSocket(Socket);
        NetError("connection lost", code);
    };
    if (late->Broken) giveUp(rtl::WSAECONNABORTED);
    NetCallPending = true;
    NetTimerStart = rtl::TClock::now();
    rtl::TDeadline deadline = Deadline();
    char* buffer = ReceiveBuffer();
    while (!late->Reader.Done()) {
        bool direct = late->Reader.Stage() == TReplyReader::TStage::Text && late->Reader.TakesRoom();
        std::span<char> into =
            direct ? late->Reader.TextRoom(ChunkSize) : std::span(buffer, ChunkSize);
        rtl::ITransport::TReceived got = Transport.Receive(into.data(), into.size(), deadline);
        if (got.Error != 0) giveUp(rtl::WSAECONNABORTED);
        if (got.Count == 0) giveUp(rtl::WSAECONNRESET);
        if (direct)
            late->Reader.TextReceived(got.Count);
        else
            late->Reader.Feed(std::string_view(buffer, got.Count));
    }
    NetCallPending = false;
}

std::string TJQWWinsock::NetCall(int Socket, const std::string& Message) {
    rtl::TSocketTransport transport(Socket);
    return NetCall(transport, Message, Socket);
}

std::string TJQWWinsock::NetCall(rtl::ITransport& Transport, const std::string& Message,
                                 int Socket) {
    if (xFlush || HasLate(Socket)) DrainLateReply(Transport, Socket);
    TReplyReader reader;
    for (int attempt = 1;; ++attempt) {
        NetCallPending = true;
        NetTimerStart = rtl::TClock::now();
        rtl::TDeadline deadline = Deadline();
        reader = TReplyReader();
        if (int failure = Transport.SendAll(Message, deadline)) {
            if (failure == rtl::WSAETIMEDOUT) RememberLate(Socket, reader, true);
            SetSocketError(failure);
            NetError("send", 0);
        }
        try {
            ReadReply(Transport, reader, deadline);
        } catch (const EBrokerError&) {
            if (xFlush) RememberLate(Socket, reader, false);
            throw;
        }
        NetCallPending = false;
        // into the strings the last reply left, which are mostly empty both times
        SecuritySegment.clear();
        rtl::AppendWindows1252AsUtf8(SecuritySegment, reader.SecuritySegment());
        ApplicationSegment.clear();
        rtl::AppendWindows1252AsUtf8(ApplicationSegment, reader.ApplicationSegment());
        if (reader.ApplicationSegment() != "U411") break;
        if (attempt == 4) NetError("Repeated Incomplete Reads on the server", BrokerErrBadReads);
    }
    std::string reply = reader.TakeUtf8Text();
    if (!reply.empty() && reply.front() == ServerErrorMark)
        NetError(reply.substr(1), BrokerErrServer);
    return reply;
}

std::string TJQWWinsock::tCall(int Socket, const std::string& api, int RPCTimeLimit,
                               std::string& ApplicationSegmentOut, std::string& SecuritySegmentOut,
                               TParams& Params, const std::string& RpcVersion) {
    HookTimeOut = RPCTimeLimit;
    THourglass hourglass(IsVisual && api != "JQW IM HERE");
    // the current form is framed into the buffer the last call left, which is kept unless large
    if (FCallBuffer.capacity() > KeptCallBuffer) std::string().swap(FCallBuffer);
    if (Prefix == "[JQW]")
        FramePar(FCallBuffer, api, Params, RpcVersion);
    else
        FCallBuffer = BuildPar1(api, Params, RpcVersion);
    std::string reply = NetCall(Socket, FCallBuffer);
    if (FCallBuffer.capacity() > KeptCallBuffer) std::string().swap(FCallBuffer);
    ApplicationSegmentOut = ApplicationSegment;
    SecuritySegmentOut = SecuritySegment;
    return reply;
}

// ---- connect and disconnect

struct TJQWWinsock::TEnds {
    rtl::TSocketHandle Socket;
    std::string LocalAddress;     // of this machine's name
    std::string WorkstationName;  // its official name
    std::string ServerAddress;
};

TJQWWinsock::TEnds TJQWWinsock::OpenFirstConnection(const std::string& Server, int ListenerPort) {
    TEnds ends;
    auto fail = [&](int code, const char* action) {
        SetSocketError(code);
        NetError(action, 0);
    };
    std::string hostName;
    if (int code = rtl::LocalHostName(hostName)) fail(code, "gethostname (local)");
    // Windows always resolves its own name; a machine here may not, and then the connection's own
    // end gives the address instead of failing every connect.
    rtl::THostEntry local;
    bool localResolved = rtl::ResolveHost(hostName, local) == 0;
    // A server name that does not resolve is reported as such, never sent to a made-up address.
    rtl::THostEntry server;
    if (int code = rtl::ResolveHost(Server, server)) fail(code, "gethostbyname");
    ends.ServerAddress = server.Address;
    if (int code = rtl::OpenTcpSocket(ends.Socket)) fail(code, "socket");
    if (int code = rtl::ConnectSocket(ends.Socket.Get(), server.Address, ListenerPort))
        fail(code, "connect");
    if (localResolved) {
        ends.LocalAddress = local.Address;
        ends.WorkstationName = local.Name;
    } else {
        int port = 0;
        if (int code = rtl::LocalEnd(ends.Socket.Get(), ends.LocalAddress, port))
            fail(code, "getsockname");
        ends.WorkstationName = hostName;
    }
    return ends;
}

std::string TJQWWinsock::StatusReply(rtl::TSocketHandle& Socket, const std::string& Message,
                                     int& Status) {
    std::string reply;
    try {
        reply = NetCall(Socket.Get(), Message);
    } catch (...) {
        ForgetLate(Socket.Get());
        throw;
    }
    if (reply == "accept") {
        Status = 0;
    } else if (reply == "(connection lost)") {
        rtl::SetLinger(Socket.Get());
        ForgetLate(Socket.Get());
        Socket.Close();
        Status = RefusedStatus;
    } else {
        ForgetLate(Socket.Get());
        NetError("NetCall", BrokerErrServer);
    }
    return reply;
}

int TJQWWinsock::NetStart(bool ForegroundM, const std::string& Server, int ListenerPort,
                          int& Socket) {
    THourglass hourglass(IsVisual);
    FNoTimeLimit = ForegroundM;
    NetCallPending = false;
    xFlush = false;  // a new connection owes nothing
    TEnds ends = OpenFirstConnection(Server, ListenerPort);
    HookTimeOut = ConnectTimeLimit;
    int status = 0;
    StatusReply(ends.Socket, BuildConnect(ends.LocalAddress, ends.WorkstationName), status);
    if (status == 0) Socket = ends.Socket.Release();
    return status;
}

int TJQWWinsock::NetStart1(bool ForegroundM, const std::string& Server, int ListenerPort,
                           int& Socket) {
    THourglass hourglass(IsVisual);
    Prefix = "{JQW}";
    IsNewStyle = false;
    FNoTimeLimit = ForegroundM;
    NetCallPending = false;
    xFlush = false;
    TEnds ends = OpenFirstConnection(Server, ListenerPort);
    auto fail = [&](int code, const char* action) {
        SetSocketError(code);
        NetError(action, 0);
    };
    // The server calls back to the address this connection leaves from, where the listener is
    // bound; the machine name's address may be another one (127.0.1.1 on many systems).
    std::string localAddress;
    int localPort = 0;
    if (int code = rtl::LocalEnd(ends.Socket.Get(), localAddress, localPort))
        fail(code, "getsockname");
    rtl::TSocketHandle listener;
    if (int code = rtl::OpenTcpSocket(listener, true)) fail(code, "socket (listening)");
    if (int code = rtl::BindSocket(listener.Get(), localAddress, 0)) fail(code, "bind");
    std::string boundAddress;
    int listeningPort = 0;
    if (int code = rtl::LocalEnd(listener.Get(), boundAddress, listeningPort))
        fail(code, "getsockname");
    if (int code = rtl::ListenSocket(listener.Get(), 1)) fail(code, "listen");

    HookTimeOut = ConnectTimeLimit;
    std::string message = BuildConnect1(localAddress, listeningPort, ends.WorkstationName);
    if (ForegroundM) {
        if (IsVisual) RestoreCursor();
        if (OnDebugInstructions)
            OnDebugInstructions("Start M job D EN^JQWTCP\r\nAddr = " + localAddress +
                                "\r\nPort = " + std::to_string(listeningPort));
    }
    int status = 0;
    StatusReply(ends.Socket, message, status);
    if (status != 0) return status;

    if (int code = rtl::SetLinger(ends.Socket.Get())) fail(code, "setsockopt (connect)");
    if (int code = rtl::CloseSocket(ends.Socket.Release())) fail(code, "closesocket");
    // Only the server may take the connection: whatever else connects is turned away.
    rtl::TDeadline deadline;
    if (!FNoTimeLimit) deadline = rtl::DeadlineIn(std::chrono::seconds(ConnectTimeLimit));
    rtl::TSocketHandle accepted;
    for (;;) {
        std::string peer;
        if (int code = rtl::AcceptTcp(listener.Get(), deadline, accepted, peer))
            fail(code, "accept");
        if (peer == ends.ServerAddress) break;
        accepted.Close();
    }
    rtl::SetLinger(listener.Get());
    if (int code = rtl::CloseSocket(listener.Release())) fail(code, "closesocket (listening)");
    Socket = accepted.Release();
    return 0;
}

int TJQWWinsock::NetworkConnect(bool ForegroundM, const std::string& Server, int TimeOut,
                                int ListenerPort) {
    Prefix = "[JQW]";
    IsNewStyle = true;
    xFlush = false;
    IsConnected = false;
    XHookTimeOut = static_cast<uint32_t>(TimeOut);
    int socket = rtl::NoSocket;
    int status = 0;
    if (FOldConnectionOnly) {
        status = NetStart1(ForegroundM, Server, ListenerPort, socket);
    } else {
        try {
            status = NetStart(ForegroundM, Server, ListenerPort, socket);
        } catch (const EBrokerError& error) {
            if (!FIsBackwardsCompatible) {
                const std::string& text = error.Message();
                bool callbackPort = text.find("connection lost") != std::string::npos ||
                                    (text.find("recv") != std::string::npos &&
                                     text.find("WSAECONNRESET") != std::string::npos);
                if (callbackPort)
                    throw EBrokerError(
                        "Broker requires a UCX or single connection protocol and this port uses "
                        "the callback protocol.  The application is specified to be "
                        "non-backwards compatible.  Installing patch JQW*1.1*35 and activating "
                        "this port number for UCX connections will correct the problem.",
                        error.Action(), error.Code(), error.Mnemonic());
                throw;
            }
            status = NetStart1(ForegroundM, Server, ListenerPort, socket);
        }
    }
    IsConnected = status == 0;
    return IsConnected ? socket : rtl::NoSocket;
}

void TJQWWinsock::NetStop(int Socket) {
    if (!IsConnected || Socket < 0) return;
    THourglass hourglass(IsVisual);
    std::optional<EBrokerError> failure;
    // With a reply still owed the server is busy: waiting for it would hold up the close.
    if (!xFlush && !HasLate(Socket)) {
        try {
            NetCall(Socket, Prefix == "[JQW]" ? BuildBye() : BuildBye1());
        } catch (const EBrokerError& error) {
            failure = error;
        }
    }
    // The socket is closed whatever the goodbye met, so it never stays open behind a failure.
    ForgetLate(Socket);
    if (int code = rtl::SetLinger(Socket); code != 0 && !failure)
        failure = MakeBrokerError("setsockopt (connect)", code);
    if (int code = rtl::CloseSocket(Socket); code != 0 && !failure)
        failure = MakeBrokerError("closesocket", code);
    IsConnected = false;
    xFlush = false;
    if (failure) throw *failure;
}

void TJQWWinsock::NetworkDisconnect(int Socket) {
    if (!IsConnected) return;
    try {
        NetStop(Socket);
    } catch (const EBrokerError&) {
        // the connection is gone either way
    }
}

}  // namespace zelt
