// The card dialogue with the user, the signing run and the small helpers of the signing units.
#include "orders/oPKIEncryption.h"

#include <cstdio>

#include "broker/MFunStr.h"
#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orders/fPKIPINPrompt.h"
#include "orders/rOrders.h"
#include "platform/rtl/Threads.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowTimers.h"

namespace zelt {
namespace {

// Pads with a zero, so 5 gives "05"; the date-time text relies on fixed widths for its parts.
std::string TwoDigits(int Value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", Value);
    return text;
}

std::string LinkFailureText(const std::string& UserName) {
    return UserName + "\r\nOstrel was not able to link this PIV card to your account.\r\n"
                      "One possible cause is that your card is already linked to another Ostrel account.";
}

// The link message as the signing dialogs pass it: the reply's lines joined by line breaks.
std::string JoinedLinkMessage() {
    // Breaks go only between lines, so an empty reply gives an empty text and the success box then
    // adds nothing.
    rtl::TStringList reply;
    tCallV(&reply, "QBDEA LNKMSG", {});
    std::string text;
    for (int i = 0; i < reply.Count(); ++i) text += (i > 0 ? "\r\n" : "") + reply[i];
    return text;
}

}  // namespace

// The year is counted from 1700: 5 March 2024 14:30:00 first gives "3240305.143000" and, once
// trimmed, "3240305.143". Midnight loses its whole time part and the point. Trimming stops at
// seven characters, the length of the date with a three-digit year, so the zero of a day such as
// "3240310" survives.
std::string TDateTime2WQDateTime(rtl::TDateTime aDateTime, bool IncludeTime, bool IncludeSeconds) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    rtl::DecodeDateTime(aDateTime, year, month, day, hour, minute, second, msec);
    std::string text = std::to_string(year - 1700) + TwoDigits(month) + TwoDigits(day);
    if (IncludeTime) {
        text += "." + TwoDigits(hour) + TwoDigits(minute);
        if (IncludeSeconds) text += TwoDigits(second);
    }
    while (text.size() >= 8 && (text.back() == '0' || text.back() == '.')) text.pop_back();
    return text;
}

TPKIPINResult VerifyPKIPIN(const IPKIEncryptionEnginePtr& aPKIEncryptionEngine) {
    return TfrmPKIPINPrompt::VerifyPKIPIN(aPKIEncryptionEngine);
}

void PKICardRetryWait(unsigned Milliseconds) {
    if (ui::TWindowTimerClock::Manual()) ui::TWindowTimerClock::Advance(Milliseconds);
    else rtl::Sleep(Milliseconds);
}

// Every refusal inside is thrown and ends in the one catch below, which turns it into aMessage and
// false. Exceptions from the engine take the same way, so callers test the result instead of
// catching them. The coded texts arrive whole, with their number and "^" in front.
bool IsDigitalSignatureAvailable(const IPKIEncryptionEnginePtr& aPKIEncryptionEngine, std::string& aMessage,
                                 const std::string& aSuccessfulLinkMessage) {
    try {
        while (true) {
            // Checked anew on each pass. Retry waits four seconds and comes back here, with no
            // limit on the number of tries; Cancel ends the loop with an error.
            if (!aPKIEncryptionEngine->getIsCardReaderReady()) {
                const int answer = InfoBox("Please insert your PIV card or press cancel to exit.",
                                           "Card Reader Not Ready", ui::MB_RETRYCANCEL | ui::MB_ICONINFORMATION);
                if (answer != ui::IDRETRY) throw EPKIEncryptionError(DLG_89802035);
                PKICardRetryWait(4000);   // blocks, as the card middleware's own wait does
                continue;
            }
            switch (aPKIEncryptionEngine->getSANLink()) {
                case slOK:
                    aMessage = "OK";
                    return true;
                case slBlankOstrel: {
                    const int answer = InfoBox(
                        "Your Ostrel account has not been linked to this PIV card.\r\n"
                        "Would you like to link this PIV card now?",
                        "Link PIV Card", ui::MB_YESNO | ui::MB_ICONQUESTION);
                    // a card is linked only after its PIN was verified on it
                    if (answer != ui::IDYES || VerifyPKIPIN(aPKIEncryptionEngine) != prOK)
                        throw EPKIEncryptionError(DLG_89802048);
                    // Read before linking because both the failure text and the success text name
                    // the user.
                    const std::string userName = aPKIEncryptionEngine->getOstrelUserName();
                    try {
                        aPKIEncryptionEngine->LinkSANtoOstrel();
                    } catch (const std::exception&) {
                        // Whatever the engine reported, the user gets this one explanation, and
                        // the outer catch carries it into aMessage.
                        throw EPKIEncryptionError(LinkFailureText(userName));
                    }
                    std::string text = "Your PIV card (" + userName +
                                       ") has been successfully linked\r\nto your Ostrel account, which will allow "
                                       "you to digitally sign.";
                    if (!aSuccessfulLinkMessage.empty()) text += "\r\n" + aSuccessfulLinkMessage;
                    InfoBox(text, "Successfully Linked", ui::MB_OK | ui::MB_ICONINFORMATION);
                    aMessage = "OK";
                    return true;
                }
                case slMisMatch: throw EPKIEncryptionError(DLG_89802046);
                // Covers a missing certificate, an Ostrel error and an unknown error alike.
                default: throw EPKIEncryptionError(DLG_89802041);
            }
        }
    } catch (const std::exception& e) {
        aMessage = e.what();
        return false;
    }
}

void DigitalSigningSetup() {
    try {
        IPKIEncryptionEnginePtr engine = NewPKIEncryptionEngine(RPCBrokerV);
        IPKIEncryptionDataDEAOrderPtr data = NewPKIEncryptionDataDEAOrder();
        rtl::TStringList reply;
        tCallV(&reply, "QBDEA LNKMSG", {});
        std::string linkMessage;
        // Each line starts with a break, unlike in JoinedLinkMessage. With the break that the
        // success box adds itself, a blank line separates this message from the text above it.
        for (int i = 0; i < reply.Count(); ++i) linkMessage += "\r\n" + reply[i];
        std::string message;
        // a failure is told here too: the user asked for the setup and must learn why it did not happen
        if (!IsDigitalSignatureAvailable(engine, message, linkMessage))
            ShowMsg("Problem during digital signing setup: " + message, smiNone, smbOK);
    } catch (const std::exception& e) {
        ShowMsg(std::string("Problem during digital signing setup: ") + e.what(), smiNone, smbOK);
    }
}

std::string PINFailureText(TPKIPINResult Result) {
    switch (Result) {
        case prOK: return "";
        case prCancel: return "You have cancelled the digital signing process.";
        case prLocked: return "Your card has been locked and you cannot continue the digital signing process.";
        case prError: break;
    }
    // Reached by prError and by a value outside the enumeration, so any result but prOK yields a
    // text.
    return "There was a problem getting your PIN and the digital signing process has been stopped.";
}

// The result shows how far the run got. Available false means the readiness check was not passed,
// and PINResult then still holds its initial prError, not the outcome of a PIN entry. The PIN is
// asked for once, ahead of the loop, and no order is loaded until it is accepted.
TPKISigningRun SignControlledSubstanceOrders(const std::vector<std::string>& OrderIDs, const std::string& DFN,
                                             std::int64_t UserRUR) {
    TPKISigningRun run;
    try {
        IPKIEncryptionEnginePtr engine = NewPKIEncryptionEngine(RPCBrokerV);
        IPKIEncryptionDataDEAOrderPtr data = NewPKIEncryptionDataDEAOrder();
        const std::string linkMessage = JoinedLinkMessage();
        std::string message;
        if (!IsDigitalSignatureAvailable(engine, message, linkMessage)) {
            run.FailureText = message;
            return run;
        }
        run.Available = true;
        run.PINResult = VerifyPKIPIN(engine);
        if (run.PINResult != prOK) {
            run.FailureText = PINFailureText(run.PINResult);
            return run;
        }
        for (const std::string& orderID : OrderIDs) {
            // One data object serves all orders, so it is cleared first to keep fields of the
            // previous order out of the next signature.
            data->Clear();
            // Loading takes only the part before the semicolon, while storing uses the full id:
            // for "1234;1" the load gets "1234" and StoreDigitalSig gets "1234;1".
            data->LoadFromOstrel(RPCBrokerV, DFN, std::to_string(UserRUR), MFunStr::Piece(orderID, ";", 1));
            engine->SignData(data);
            std::string error;
            StoreDigitalSig(orderID, data->getHashText(), UserRUR, data->getSignature(), data->getCrlURL(), DFN,
                            error);
            // An error text from storing leaves this order out of the list and the loop goes on
            // with the next, so StoredOrderIDs is what tells which orders were stored.
            if (error.empty()) run.StoredOrderIDs.push_back(orderID);
        }
    } catch (const EPKIEncryptionError& e) {
        // An exception ends the loop at that order, but the ids stored before it stay in the
        // returned run. This handler has to stand before the general one, which would otherwise
        // catch these errors too.
        run.FailureText = "PKI error encountered during digital signing of data: " + e.Message();
    } catch (const std::exception& e) {
        run.FailureText = std::string("Unknown error encountered during digital signing: ") + e.what();
    }
    return run;
}

}  // namespace zelt
