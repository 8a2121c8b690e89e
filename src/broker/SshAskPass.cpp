// The SSH tunnel's askpass helper: the client runs it when the server asks for a password, and it
// answers with the one line the chart wrote to the client's input, so that the password is never
// on a command line or in a file. The client's prompt, its argument, is not used; a second
// prompt finds the input used up and is refused.
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

void Wipe(std::string& text) {
    for (char& c : text) *static_cast<volatile char*>(&c) = 0;
    text.clear();
}

}  // namespace

int main() {
    std::string line;
    bool ended = false;  // a line end was read
    char c;
    for (;;) {
        ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (c == '\n') {
            ended = true;
            break;
        }
        line.push_back(c);
    }
    if (!ended && line.empty()) return 1;  // nothing was handed over
    line.push_back('\n');
    bool written = WriteAll(STDOUT_FILENO, line.data(), line.size());
    Wipe(line);
    return written ? 0 : 1;
}
