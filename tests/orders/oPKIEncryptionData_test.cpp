// The signed data: clearing and its identifier, the order's signed text, its checks, and loading
// the order's fields from the host's two replies.
#include <gtest/gtest.h>

#include "broker/QBNet.h"
#include "orders/oPKIEncryption.h"
#include "session/SessionFixture.h"

namespace zelt::test {
namespace {

using Lines = std::vector<std::string>;

// Runs the action and hands back the message of the EPKIEncryptionError it throws, or an empty
// string when it throws nothing, so "" stands for success. An exception of another type is not
// caught here and fails the test.
std::string CodeOf(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const EPKIEncryptionError& e) {
        return e.Message();
    }
    return "";
}

TEST(PKIEncryptionData, ClearGivesANewIdentifierAndEmptiesEverything) {
    IPKIEncryptionDataPtr data = NewPKIEncryptionData();
    const std::string first = data->getSignatureID();
    EXPECT_EQ(first.size(), 32u);
    // npos means that no character falls outside the set: the identifier is 32 lower-case hex
    // digits.
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    data->setBuffer("abc");
    // The pieces are joined in order with nothing between them: "abc", "de" and "f" become
    // "abcdef".
    data->AppendToBuffer({"de", "f"});
    EXPECT_EQ(data->getBuffer(), "abcdef");
    data->Clear();
    EXPECT_EQ(data->getBuffer(), "");
    EXPECT_NE(data->getSignatureID(), first);
    EXPECT_EQ(data->getDateTimeSigned(), 0);
    // The object from the plain factory must also offer the extended interface, reached through a
    // cast.
    EXPECT_NE(std::dynamic_pointer_cast<IPKIEncryptionDataEx>(data), nullptr);
}

// Each signed field gets its own letter, so the result shows both which fields are in the text and
// where. The order is part of what is signed: moving a field changes the text.
TEST(PKIEncryptionData, OrderTextIsTheTenFieldsInNameOrder) {
    IPKIEncryptionDataDEAOrderPtr order = NewPKIEncryptionDataDEAOrder();
    order->setDEANumber("A");
    order->setDirections("B");
    order->setDrugName("C");
    order->setIssuanceDate("D");
    order->setOrderNumber("E");
    order->setPatientAddress("F");
    order->setPatientName("G");
    order->setProviderAddress("H");
    order->setProviderName("I");
    order->setQuantity("J");
    order->setDetoxNumber("not signed");
    // On an order, appending is ignored without an error, while replacing the buffer throws.
    order->AppendToBuffer({"never signed"});
    EXPECT_EQ(order->getBuffer(), "ABCDEFGHIJ");
    EXPECT_EQ(CodeOf([&] { order->setBuffer("x"); }), DLG_89802039);
}

// Each step cures only the fault just reported, so the next code shows which check follows. The
// empty order fails all three, and the missing text is reported first.
TEST(PKIEncryptionData, ValidateChecksTextThenMarkThenDeaNumber) {
    IPKIEncryptionDataDEAOrderPtr order = NewPKIEncryptionDataDEAOrder();
    EXPECT_EQ(CodeOf([&] { order->Validate(); }), DLG_89802000);
    order->setDrugName("OXYCODONE");
    EXPECT_EQ(CodeOf([&] { order->Validate(); }), DLG_89802038);
    order->setIsDEASig(true);
    EXPECT_EQ(CodeOf([&] { order->Validate(); }), DLG_89802001);
    order->setDEANumber("BT0123453");
    EXPECT_EQ(CodeOf([&] { order->Validate(); }), "");
}

class DEAOrderLoading : public SessionTest {
protected:
    // The replies are captured by value because the handlers run later, inside LoadFromOstrel. A
    // second call puts new replies in place of the former ones.
    void Replies(const Lines& HashInfo, const Lines& OrderInfo) {
        FHost.On("QBDEA HASHINFO", [HashInfo](const devserver::Request&) { return devserver::Reply::Lines(HashInfo); });
        FHost.On("QBDEA ORDHINFO",
                 [OrderInfo](const devserver::Request&) { return devserver::Reply::Lines(OrderInfo); });
    }
    IPKIEncryptionDataDEAOrderPtr FOrder = NewPKIEncryptionDataDEAOrder();
};

const Lines FullHashInfo = {"IssuanceDate:12/31/2026", "PatientName:JESSUP,WILHELMINA",
                            "PatientAddress:14 Larkspur Lane", "ProviderName:TALLIS,MAREN",
                            "ProviderAddress:1 Kestrel Vale Road", "DeaNumber:BT0123453"};
const Lines FullOrderInfo = {"DrugName:OXYCODONE TAB 5MG", "Quantity:20", "Directions:GIVE 5MG"};

TEST_F(DEAOrderLoading, ReadsTheKeysOfBothRepliesAsTheHostSendsThem) {
    Lines hash = FullHashInfo;
    // The key ends at the first colon, so the value here is "Suite 4: Floor 2:East".
    hash.push_back("ProviderAddress:Suite 4: Floor 2:East");   // a later line wins, colons stay
    hash.push_back("DetoxNumber:X12345");                      // never taken
    // Keys are case-sensitive. Were this one matched, it would win as the later line and the DEA
    // number would be LOWERCASE.
    hash.push_back("deanumber:LOWERCASE");                     // another key
    hash.push_back("Unrelated:value");
    Replies(hash, FullOrderInfo);
    FOrder->LoadFromOstrel(RPCBrokerV, "100013", "1201", "5003");
    EXPECT_TRUE(FOrder->getIsDEASig());
    EXPECT_EQ(FOrder->getOrderNumber(), "5003");
    EXPECT_EQ(FOrder->getProviderAddress(), "Suite 4: Floor 2:East");
    EXPECT_EQ(FOrder->getDetoxNumber(), "");
    EXPECT_EQ(FOrder->getDEANumber(), "BT0123453");
    // With no separators, order number 5003 runs into the address 14 Larkspur Lane as "500314
    // Larkspur Lane".
    EXPECT_EQ(FOrder->getBuffer(),
              "BT0123453GIVE 5MGOXYCODONE TAB 5MG12/31/2026500314 Larkspur LaneJESSUP,WILHELMINA"
              "Suite 4: Floor 2:EastTALLIS,MAREN20");
    const Lines sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "QBDEA HASHINFO(100013,1201)");
    EXPECT_EQ(sent[1], "QBDEA ORDHINFO(5003)");
}

// Loading does not insist on a DEA number, so the load succeeds and only Validate reports the gap.
TEST_F(DEAOrderLoading, ALineThatIsOnlyAKeyEmptiesThatField) {
    Lines hash = FullHashInfo;
    hash.push_back("DeaNumber");
    Replies(hash, FullOrderInfo);
    FOrder->LoadFromOstrel(RPCBrokerV, "100013", "1201", "5003");
    EXPECT_EQ(FOrder->getDEANumber(), "");
    EXPECT_EQ(CodeOf([&] { FOrder->Validate(); }), DLG_89802001);
}

TEST_F(DEAOrderLoading, NothingOfTheFormerOrderSurvivesTheNextLoad) {
    Replies(FullHashInfo, FullOrderInfo);
    FOrder->LoadFromOstrel(RPCBrokerV, "100013", "1201", "5003");
    // This reply leaves out the patient's address and the provider's name, so values kept from the
    // first order would show.
    Replies({"IssuanceDate:01/01/2027", "PatientName:OTHER,PATIENT", "DeaNumber:X"},
            {"DrugName:LORAZEPAM", "Quantity:14", "Directions:AT BEDTIME"});
    FOrder->LoadFromOstrel(RPCBrokerV, "100099", "1201", "5451");
    EXPECT_EQ(FOrder->getPatientAddress(), "");
    EXPECT_EQ(FOrder->getProviderName(), "");
    EXPECT_EQ(FOrder->getDrugName(), "LORAZEPAM");
    EXPECT_EQ(FOrder->getOrderNumber(), "5451");
}

TEST_F(DEAOrderLoading, AnOrderWithoutWhatAPrescriptionNamesIsNotLoaded) {
    const std::string failure = "Error loading DEA Order Components from Ostrel";
    struct TCase {
        const char* Missing;
        Lines HashInfo, OrderInfo;
    };
    auto without = [](Lines lines, const std::string& key) {
        // rfind from position 0 is a prefix test, and the colon keeps a longer key from matching.
        // The lines are passed by value, so the shared constants stay whole.
        std::erase_if(lines, [&](const std::string& line) { return line.rfind(key + ":", 0) == 0; });
        return lines;
    };
    const TCase cases[] = {
        {"drug name", FullHashInfo, without(FullOrderInfo, "DrugName")},
        {"quantity", FullHashInfo, without(FullOrderInfo, "Quantity")},
        {"directions", FullHashInfo, without(FullOrderInfo, "Directions")},
        {"patient name", without(FullHashInfo, "PatientName"), FullOrderInfo},
        {"the order reply", FullHashInfo, {}},
    };
    // One order object serves all cases: a quantity left over from the first would let the second
    // load pass.
    for (const TCase& c : cases) {
        Replies(c.HashInfo, c.OrderInfo);
        EXPECT_EQ(CodeOf([&] { FOrder->LoadFromOstrel(RPCBrokerV, "100013", "1201", "5003"); }), failure)
            << "without " << c.Missing;
    }
}

TEST_F(DEAOrderLoading, AServerErrorIsALoadingFailure) {
    // The host's own text does not reach the caller, who gets the same message as for an
    // incomplete order.
    FHost.On("QBDEA HASHINFO", [](const devserver::Request&) { return devserver::Reply::Error("no such patient"); });
    EXPECT_EQ(CodeOf([&] { FOrder->LoadFromOstrel(RPCBrokerV, "100013", "1201", "5003"); }),
              "Error loading DEA Order Components from Ostrel");
}

}  // namespace
}  // namespace zelt::test
