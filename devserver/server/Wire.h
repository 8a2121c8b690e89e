// Reads the broker's request messages of both framings ("[JQW]" and "{JQW}") from a byte source,
// by length and byte by byte, with an error naming the fault and its place for malformed input.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

// Wire type digits 0 to 5 in this order.
enum class ParamType { Literal, Reference, List, Global, Empty, Stream };

struct Param {
    ParamType Type = ParamType::Literal;
    std::string Value{};                                      // literal, reference, stream
    std::vector<std::pair<std::string, std::string>> List{};  // list and global, in sent order
};

enum class Form { Current, Callback };             // "[JQW]" and "{JQW}"
enum class MessageKind { Connect, Call, Bye };

// One request as it came off the wire; texts are the wire's single-byte text.
struct Message {
    Form MessageForm = Form::Current;
    MessageKind Kind = MessageKind::Call;
    std::string Version;                // empty when the message carries none
    std::string Name;                   // procedure name of a call
    std::vector<Param> Params;
    // Connect exchange: the client's address and workstation name, and for the callback form the
    // port the client listens on.
    std::string Address;
    std::string Workstation;
    int CallbackPort = 0;
};

class ByteSource {
public:
    ByteSource() = default;
    ByteSource(const ByteSource&) = delete;   // the held bytes may point into the source itself
    ByteSource& operator=(const ByteSource&) = delete;
    virtual ~ByteSource() = default;
    // The next byte, or nothing when the input has ended.
    virtual std::optional<unsigned char> Next();
    // At least one and at most `most` of the next bytes, as Next() would give them one by one;
    // 0 when the input has ended. A source that holds its bytes in a buffer hands them over at
    // once, so that a parameter of megabytes is not read a byte at a time.
    virtual size_t Read(char* out, size_t most);

    // The bytes already at hand, which the parser takes without a call for each byte; taking
    // them is the same as reading them with Next().
    std::string_view Held() const { return {FHeld, static_cast<size_t>(FHeldEnd - FHeld)}; }
    void Take(size_t count) { FHeld += count; }

protected:
    // Makes the next block of input the held bytes; false when the input has ended. A source
    // that overrides Next() alone holds nothing and is read a byte at a time.
    virtual bool Fill() { return false; }
    void Hold(const char* begin, const char* end) {
        FHeld = begin;
        FHeldEnd = end;
    }

private:
    const char* FHeld = nullptr;
    const char* FHeldEnd = nullptr;
};

class StringSource : public ByteSource {
public:
    explicit StringSource(std::string bytes) : FBytes(std::move(bytes)) {
        Hold(FBytes.data(), FBytes.data() + FBytes.size());
    }
    size_t Position() const { return FBytes.size() - Held().size(); }

private:
    std::string FBytes;
};

struct ParseLimits {
    size_t MaxMessageBytes = 16 * 1024 * 1024;   // a request larger than this is refused
};

class ProtocolError : public std::runtime_error {
public:
    ProtocolError(const std::string& what, size_t offset)
        : std::runtime_error(what), FOffset(offset) {}
    size_t Offset() const { return FOffset; }   // bytes of the message read before the fault

private:
    size_t FOffset;
};

// Reads one message. Nothing when the input ends before the message's first byte; a
// ProtocolError for anything else that is not a whole, well-formed message.
std::optional<Message> ReadMessage(ByteSource& source, const ParseLimits& limits = {});

}  // namespace devserver
