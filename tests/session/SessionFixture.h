// Session tests over loopback: the program's own broker signed on to an in-process host, replies
// the test sets per procedure, and the calls the host received since sign-on as short texts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/host/TestHost.h"

namespace zelt::test {

using Lines = std::vector<std::string>;

class SessionTest : public testing::Test {
protected:
    // An empty store with one user who signs on.
    SessionTest();
    // A store filled by Fill, signed on with Codes ("access;verify") to the division Station.
    SessionTest(const std::function<void(devserver::Store&)>& Fill, const std::string& Codes,
                const std::string& Station);
    ~SessionTest() override;

    // Answers every call of the procedure with these lines.
    void Answer(const std::string& Name, const Lines& Reply);
    // Answers by the first parameter; other values get no lines.
    void AnswerBy(const std::string& Name, const std::map<std::string, Lines>& Replies);
    // Answers with the server's error mark.
    void AnswerError(const std::string& Name, const std::string& Text);

    // The calls since sign-on, each as NAME(p1,p2,...): a reference shows as @value and a list
    // as {subscript=value;...}.
    Lines Sent() const;
    // The names only.
    Lines SentNames() const;
    // Forgets what was sent so far.
    void ForgetSent();

    // Messages the call layer showed (server errors), as caption ": " text.
    Lines FCallLayerBoxes;
    devserver::TestHost FHost;

private:
    size_t FSeen = 0;
};

// Signed on to the demo hospital as its physician (1201) at the main division.
class DemoHospitalTest : public SessionTest {
protected:
    DemoHospitalTest();
    // The first value of a store query, '' when there is none.
    std::string Query(const std::string& Sql);
};

// Puts the session's globals back as at program start.
void ResetSessionGlobals();

}  // namespace zelt::test
