#include "app/SilentSignOn.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "broker/Trpcb.h"

namespace zelt {

namespace {

// More than any access code, ";" and verify code the host accepts.
constexpr size_t MaxCodesLength = 256;
// The starting program writes the codes at once; a pipe that stays silent is a fault, not a wait.
constexpr int ReadTimeoutMs = 10000;

bool ReadAll(int Fd, std::string& Text, std::string& Error) {
    char buffer[64];
    // no copies of the codes left behind in memory that was given back
    struct TWipe {
        char* Bytes;
        size_t Size;
        ~TWipe() {
            volatile char* bytes = Bytes;
            for (size_t i = 0; i < Size; ++i) bytes[i] = 0;
        }
    } wipe{buffer, sizeof buffer};
    Text.reserve(MaxCodesLength + sizeof buffer);
    while (Text.size() <= MaxCodesLength) {
        pollfd p{Fd, POLLIN, 0};
        int ready = ::poll(&p, 1, ReadTimeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            Error = "no sign-on codes arrived on the descriptor";
            return false;
        }
        ssize_t n = ::read(Fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Error = "the sign-on codes could not be read";
            return false;
        }
        if (n == 0) return true;
        Text.append(buffer, static_cast<size_t>(n));
    }
    Error = "the sign-on setting is too long";
    return false;
}

}  // namespace

bool ReadSilentSignOn(TSilentSignOn& Setting, std::string& Error) {
    Setting = {};
    const char* fdText = std::getenv(SignOnCodesFdVariable);
    if (!fdText || !*fdText) return true;
    char* end = nullptr;
    long fd = std::strtol(fdText, &end, 10);
    // the programs the chart starts do not inherit the setting
    ::unsetenv(SignOnCodesFdVariable);
    if (!end || *end != '\0' || fd < 0 || fd > 1023) {
        Error = std::string(SignOnCodesFdVariable) + " names no descriptor";
        return false;
    }
    std::string text;
    bool read = ReadAll(static_cast<int>(fd), text, Error);
    ::close(static_cast<int>(fd));
    if (!read) {
        WipeText(text);
        return false;
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    size_t separator = text.find(';');
    if (separator == std::string::npos || separator == 0 || separator + 1 == text.size() ||
        text.find_first_of("\r\n") != std::string::npos) {
        WipeText(text);
        Error = "the sign-on setting is no access;verify pair";
        return false;
    }
    Setting.Given = true;
    Setting.Codes = std::move(text);
    if (const char* division = std::getenv(SignOnDivisionVariable)) Setting.Division = division;
    return true;
}

}  // namespace zelt
