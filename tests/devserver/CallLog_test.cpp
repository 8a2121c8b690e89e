// The call log: redaction of codes, the one-line form, its bound and waiting on it.
#include "devserver/server/CallLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "devserver/server/Fault.h"

namespace devserver {
namespace {

// A call's parameters are redacted by index, put into a record, held by a log that is bounded by
// count and by bytes, and written out as one line; the tests take these steps one at a time and
// then together. What the log hands back is compared with records built again from the same
// inputs, so loss, reordering or a wrong byte count shows. Two tests use a second thread and must
// join it before the locals it refers to go away. The last tests cover the table of faults that a
// test can set per procedure.
Param Lit(std::string value) { return {ParamType::Literal, std::move(value), {}}; }

// One call as sent and as it should be logged. Indexes in `registered` count from 0: {1} hides
// "code" in the call ("plain", "code").
struct SecretCase {
    const char* procedure;
    std::vector<Param> params;
    std::vector<int> registered;   // besides the known ones
    std::vector<std::string> want; // parameter values as logged
};

TEST(CallLog, CodesNeverReachTheLog) {
    const SecretCase cases[] = {
        {"QBWU VALIDSIG", {Lit("#scrambled-es#")}, {}, {SecretPlaceholder}},
        {"YKS AV CODE", {Lit("#access;verify#")}, {}, {SecretPlaceholder}},
        {"YKS CVC", {Lit("#old^new^confirm#")}, {}, {SecretPlaceholder}},
        {"DNX SIGN RECORD", {Lit("4711"), Lit("#es#")}, {}, {"4711", SecretPlaceholder}},
        {"QBWDX SEND",
         {Lit("100"), Lit("1201"), Lit("12"), Lit(" #es#")},
         {},
         {"100", "1201", "12", SecretPlaceholder}},
        {"ZZ OTHER", {Lit("plain"), Lit("code")}, {1}, {"plain", SecretPlaceholder}},
        {"ZZ OTHER", {Lit("only")}, {3, -1}, {"only"}},   // indexes past the end are ignored
        {"QBWU DT", {Lit("T-30")}, {}, {"T-30"}},
    };
    for (const SecretCase& c : cases) {
        std::vector<int> secret = KnownSecretParams(c.procedure);
        // The built-in indexes and the registered ones are joined into one list, so registering
        // can add to what is hidden but cannot uncover a known code.
        secret.insert(secret.end(), c.registered.begin(), c.registered.end());
        std::vector<Param> logged = RedactParams(c.params, secret);
        // The number of parameters has to survive redaction: a hidden one is replaced in its
        // place, not dropped. The assert also keeps the loop below within both vectors.
        ASSERT_EQ(logged.size(), c.want.size()) << c.procedure;
        for (size_t i = 0; i < logged.size(); ++i)
            EXPECT_EQ(logged[i].Value, c.want[i]) << c.procedure << " #" << i;
    }
}

TEST(CallLog, SecretListValuesAreHiddenToo) {
    // Both values contain "code", so one search of the finished line covers both entries.
    Param list{ParamType::List, "", {{"1", "code one"}, {"2", "code two"}}};
    std::vector<Param> logged = RedactParams({list}, {0});
    std::string line = FormatCallRecord({"ZZ LIST", logged, 3, 1});
    EXPECT_EQ(line.find("code"), std::string::npos) << line;
}

TEST(CallLog, OneLinePerCallWithControlCharactersEscaped) {
    // After the name and parameters come the reply's size, 12, and the connection, 3, which the
    // line shows first as "#3". ParamBytes is left empty here, as the log fills it in when a
    // record is added.
    CallRecord record{"ZZ ECHO",
                      {Lit("a\r\nb"), {ParamType::Reference, "R", {}},
                       {ParamType::List, "", {{"1", "x\x04"}}}, {ParamType::Empty, "", {}}},
                      12,
                      3};
    // Control characters become \x and two upper-case hex digits. In \x0Ab the escape is \x0A and
    // the b is the letter that followed the line feed in the value.
    EXPECT_EQ(FormatCallRecord(record),
              "#3 ZZ ECHO (literal \"a\\x0D\\x0Ab\", reference \"R\", list {\"1\"=\"x\\x04\"}, "
              "empty) -> 12 bytes");
}

TEST(CallLog, HoldsOnlyTheNewestRecordsButCountsAll) {
    // With room for two, adding A, B and C drops A. Total still answers 3, since it counts calls
    // and not records held; Clear sets both back to nothing.
    CallLog log(2);
    for (const char* name : {"A", "B", "C"}) log.Add({name, {}, 0, 1});
    std::vector<CallRecord> records = log.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Name, "B");
    EXPECT_EQ(records[1].Name, "C");
    EXPECT_EQ(log.Total(), 3u);
    log.Clear();
    EXPECT_EQ(log.Total(), 0u);
    EXPECT_TRUE(log.Records().empty());
}

// Records of every shape, many more than are held: those held come back whole and in order, as
// the oldest go and the memory they held is used again.
TEST(CallLog, HoldsTheNewestRecordsWholeAsTheOldestGo) {
    // The record depends on i alone, so the expected one can be built again later instead of being
    // stored. For i = 15 the name ends in 15 n's, the three literals are 105, 106 and 107 long, a
    // list follows because 15 divides by 5, and the connection is 1. The values must stay short
    // enough to be logged whole, or the comparison below would fail.
    auto record = [](int i) {
        CallRecord r{"ZZ " + std::to_string(i) + std::string(static_cast<size_t>(i % 40), 'n'), {}, static_cast<size_t>(i), i % 7};
        for (int p = 0; p < i % 4; ++p)
            r.Params.push_back({ParamType::Literal, std::string(static_cast<size_t>((i * 7 + p) % 300), 'v'), {}});
        if (i % 5 == 0)
            r.Params.push_back({ParamType::List, "", {{"1", std::to_string(i)}, {"", std::string(100, 'w')}}});
        return r;
    };
    CallLog log(1000);
    const int calls = 5000;
    for (int i = 0; i < calls; ++i) log.Add(record(i));
    const std::vector<CallRecord> records = log.Records();
    ASSERT_EQ(records.size(), 1000u);
    size_t held = 0;
    for (size_t k = 0; k < records.size(); ++k) {
        // The oldest record held is number 4000, so k = 0 stands for 4000 and k = 999 for 4999.
        const CallRecord want = record(calls - 1000 + static_cast<int>(k));
        const CallRecord& got = records[k];
        SCOPED_TRACE(want.Name);
        EXPECT_EQ(got.Name, want.Name);
        EXPECT_EQ(got.ReplyBytes, want.ReplyBytes);
        EXPECT_EQ(got.Connection, want.Connection);
        ASSERT_EQ(got.Params.size(), want.Params.size());
        // The log adds one length per parameter to the record, including lists, even where nothing
        // was cut.
        ASSERT_EQ(got.ParamBytes.size(), want.Params.size());
        for (size_t p = 0; p < want.Params.size(); ++p) {
            EXPECT_EQ(got.Params[p].Type, want.Params[p].Type);
            EXPECT_EQ(got.Params[p].Value, want.Params[p].Value);
            EXPECT_EQ(got.Params[p].List, want.Params[p].List);
            EXPECT_EQ(got.ParamBytes[p], ParamLength(want.Params[p]));
        }
        held += RecordBytes(got);
    }
    // The running byte count must equal the sum over the records still held. If it missed what a
    // dropped record gave back, it would drift over the 4000 that went.
    EXPECT_EQ(log.Bytes(), held);
    EXPECT_EQ(log.Total(), static_cast<size_t>(calls));
    log.Clear();
    // Adding after Clear shows that the log starts afresh and does not read from a position left
    // over from before.
    log.Add(record(3));
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].Name, record(3).Name);
}

TEST(CallLog, WaitForReturnsOnceTheCallsHaveCome) {
    CallLog log;
    // With no calls and no time to wait, it answers false at once.
    EXPECT_FALSE(log.WaitFor(1, std::chrono::milliseconds(0)));
    std::thread writer([&] {
        for (int i = 0; i < 3; ++i) log.Add({"ZZ", {}, 0, 1});
    });
    // An EXPECT and not an ASSERT: a failed ASSERT would leave the test with the thread still
    // joinable, and destroying such a thread ends the program.
    EXPECT_TRUE(log.WaitFor(3, std::chrono::seconds(5)));
    writer.join();
    EXPECT_EQ(log.Records().size(), 3u);
}

TEST(CallLog, ListenerSeesEveryRecordInOrder) {
    CallLog log;
    std::vector<std::string> seen;
    // The names are read right after Add without waiting or locking, which works because the
    // listener runs on the thread that adds, before Add returns.
    log.SetListener([&](const CallRecord& record) { seen.push_back(record.Name); });
    log.Add({"A", {}, 0, 1});
    log.Add({"B", {}, 0, 1});
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
}

// A parameter of megabytes is kept by its first bytes and its length, never whole; a character
// is never cut in two.
TEST(CallLog, ALongParameterKeepsItsFirstBytesAndItsLength) {
    const size_t n = LoggedParamBytes;
    // `Kept` joins a list's subscripts and values because the bound covers them together, not each
    // value by itself.
    struct TCase {
        const char* Name;
        Param Sent;
        std::string Kept;  // the literal's value, or the list's subscripts and values run together
        size_t Entries;    // of a list
    };
    const std::string x(n, 'x');
    // The two-byte character starts at the last byte that fits, so it goes entirely and n - 1
    // bytes are kept. In the list, the subscripts take 2 bytes and the first value n / 2, which
    // leaves n - n / 2 - 2 for the second value; with n = 10 that is 1 + 5 + 1 + 3. The third
    // entry finds no room and is dropped.
    const TCase cases[] = {
        {"at the bound", Lit(x), x, 0},
        {"one past it", Lit(x + "y"), x, 0},
        {"megabytes", Lit(std::string(15 * 1024 * 1024, 'z')), std::string(n, 'z'), 0},
        {"a character across the bound", Lit(std::string(n - 1, 'x') + "\xC3\xA9"), std::string(n - 1, 'x'), 0},
        {"a list past the bound",
         {ParamType::List, "", {{"1", std::string(n / 2, 'a')}, {"2", std::string(n, 'b')}, {"3", "c"}}},
         "1" + std::string(n / 2, 'a') + "2" + std::string(n - n / 2 - 2, 'b'), 2},
    };
    CallLog log;
    for (const TCase& c : cases) log.Add({c.Name, {c.Sent}, 0, 1});
    const std::vector<CallRecord> records = log.Records();
    ASSERT_EQ(records.size(), std::size(cases));
    for (size_t i = 0; i < records.size(); ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(c.Name);
        const Param& kept = records[i].Params.at(0);
        std::string text = kept.Value;
        for (const auto& [subscript, value] : kept.List) text += subscript + value;
        EXPECT_EQ(text, c.Kept);
        EXPECT_EQ(kept.List.size(), c.Entries);
        ASSERT_EQ(records[i].ParamBytes.size(), 1u);
        // The length is that of the parameter as sent, so it still tells how much came after the
        // value was cut.
        EXPECT_EQ(records[i].ParamBytes[0], ParamLength(c.Sent));
        const std::string line = FormatCallRecord(records[i]);
        const std::string whole = " (" + std::to_string(ParamLength(c.Sent)) + " bytes in all)";
        // The total is printed only for a parameter that was cut: exactly n bytes give no note, n
        // + 1 bytes do.
        EXPECT_EQ(line.find(whole) != std::string::npos, ParamLength(c.Sent) > n) << line.substr(line.size() - 60);
        // The line must stay near the bound whatever was sent, 15 MB included; the 1000 leave room
        // for the name and the punctuation.
        EXPECT_LT(line.size(), n + 1000);
    }
}

TEST(CallLog, IsBoundByBytesAsWellAsByCalls) {
    const size_t bound = 1024 * 1024;
    // Room for 1000 calls is never used up by 100, so whatever is dropped here is dropped for its
    // bytes.
    CallLog log(1000, bound);
    for (int i = 0; i < 100; ++i) log.Add({"ZZ " + std::to_string(i), {Lit(std::string(LoggedParamBytes, 'x'))}, 0, 1});
    EXPECT_LE(log.Bytes(), bound);
    // The gap left below the bound must be smaller than two full parameters. A log that threw away
    // more than it had to would pass the upper check and fail this one.
    EXPECT_GT(log.Bytes(), bound - 2 * LoggedParamBytes) << "as many as fit are kept";
    std::vector<CallRecord> records = log.Records();
    ASSERT_FALSE(records.empty());
    EXPECT_LT(records.size(), 100u);
    EXPECT_EQ(records.back().Name, "ZZ 99");
    size_t held = 0;
    for (const CallRecord& record : records) held += RecordBytes(record);
    EXPECT_EQ(log.Bytes(), held);
    EXPECT_EQ(log.Total(), 100u);
    log.Clear();
    EXPECT_EQ(log.Bytes(), 0u);
}

// The program's listener writes each call to standard error; a slow write must not hold up those
// who read the log.
TEST(CallLog, TheListenerRunsOutsideTheLogsLock) {
    CallLog log;
    // Guards the three flags below, which the writer's thread and the test both use.
    std::mutex mutex;
    std::condition_variable changed;
    bool listening = false;
    bool readDuringIt = false;
    bool listenerSawIt = false;
    // Holds the writer inside the listener until the test has read the log. The wait gives up
    // after five seconds, so if the log kept its lock during the call, the readers below would get
    // through late and the test would fail instead of hanging.
    log.SetListener([&](const CallRecord&) {
        std::unique_lock lock(mutex);
        listening = true;
        changed.notify_all();
        listenerSawIt = changed.wait_for(lock, std::chrono::seconds(5), [&] { return readDuringIt; });
    });
    std::thread writer([&] { log.Add({"ZZ SLOW", {}, 0, 1}); });
    {
        std::unique_lock lock(mutex);
        // The flag is checked before sleeping, so it does not matter whether the listener started
        // before or after this line.
        changed.wait(lock, [&] { return listening; });
    }
    // These two calls are the test itself: they have to return while the listener is still waiting
    // for `readDuringIt`.
    log.Records();
    log.Total();
    {
        std::lock_guard lock(mutex);
        readDuringIt = true;
    }
    changed.notify_all();
    // The join comes before `listenerSawIt` is read, so the writer's last change to it is complete
    // and visible.
    writer.join();
    EXPECT_TRUE(listenerSawIt) << "the log was read while its listener wrote";
    EXPECT_EQ(log.Total(), 1u);
}

TEST(FaultTable, IncompleteReadsCountDownPerCall) {
    FaultTable faults;
    // Each Take stands for one call and uses up one incomplete read: with 2 set, four calls give
    // true, true, false, false. The entry itself remains after the count has run out.
    faults.Set("ZZ", {.U411Times = 2, .OneByteAtATime = true});
    std::vector<bool> incomplete;
    for (int i = 0; i < 4; ++i) {
        std::optional<FaultTable::ForCall> call = faults.Take("ZZ");
        ASSERT_TRUE(call.has_value());
        incomplete.push_back(call->IncompleteRead);
        EXPECT_TRUE(call->Settings.OneByteAtATime);   // the other settings stay in force
    }
    EXPECT_EQ(incomplete, (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(faults.Take("OTHER").has_value());
}

TEST(FaultTable, ADefaultFaultClearsAndAnOversizeSegmentIsRefused) {
    FaultTable faults;
    faults.Set("ZZ", {.DelayMs = 10});
    // Setting a fault with nothing changed from its defaults removes the entry, so Take answers as
    // it does for a procedure that never had one.
    faults.Set("ZZ", Fault{});
    EXPECT_FALSE(faults.Take("ZZ").has_value());
    // 256 bytes are refused by an exception, and the check after it shows that the failed Set
    // leaves no entry behind.
    EXPECT_THROW(faults.Set("ZZ", {.SecuritySegment = std::string(256, 's')}),
                 std::invalid_argument);
    EXPECT_FALSE(faults.Take("ZZ").has_value());
}

}  // namespace
}  // namespace devserver
