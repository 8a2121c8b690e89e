// The host's socket helpers on a connected pair of sockets.
#include "devserver/server/Socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace devserver {
namespace {

// Everything the other end of the pair receives until it is closed.
std::string ReadToEnd(int fd) {
    std::string got;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return got;
        got.append(buffer, static_cast<size_t>(n));
    }
}

TEST(SendAll, PiecesArriveWholeAndInOrderThoughEachWriteTakesOnlyPart) {
    // more pieces than one write takes, empty ones among them, and one far larger than the
    // socket's buffer, so that writes stop inside a piece and between pieces
    std::vector<std::string> texts;
    for (int i = 0; i < 150; ++i) texts.push_back(i % 7 == 0 ? "" : std::to_string(i) + ";");
    texts.insert(texts.begin() + 40, std::string(4 << 20, 'L'));
    texts.push_back(std::string(300 * 1024, 'T'));
    std::vector<std::string_view> pieces(texts.begin(), texts.end());
    std::string want;
    for (const std::string& text : texts) want += text;

    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    Fd sender(pair[0]);
    Fd receiver(pair[1]);
    std::string got;
    std::thread reader([&] { got = ReadToEnd(receiver.Get()); });
    EXPECT_TRUE(SendAll(sender.Get(), pieces));
    EXPECT_TRUE(SendAll(sender.Get(), std::vector<std::string_view>{"", ""}));  // nothing to send
    sender.Reset();
    reader.join();
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
}

TEST(SendAll, FailsOnceThePeerHasGone) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    Fd sender(pair[0]);
    ::close(pair[1]);
    const std::string text(1 << 20, 'x');
    const std::string_view pieces[] = {"head", text};
    EXPECT_FALSE(SendAll(sender.Get(), pieces));  // and no SIGPIPE ends the test
}

}  // namespace
}  // namespace devserver
