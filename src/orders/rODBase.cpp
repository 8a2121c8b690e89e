/*
 * Puts the questions of the order dialogs to the server and turns the replies into flags, numbers,
 * texts or line lists. Single answers come through sCallV, while Lines hands on the result list
 * shared by the call layer. The last dispense drug's messages and the JWKZ answer are kept in
 * file-level variables until ResetODBaseCache clears them. Treatment-factor answers travel from
 * GetDefaultCopay through CoPayLetters into SetDefaultCoPayToNewOrder.
 */
#include "orders/rODBase.h"

#include "broker/QBNet.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The drug number is the key for the two messages below, so the three must change together.
int uLastDispenseIEN = 0;
std::string uLastDispenseMsg;
std::string uLastQuantityMsg;
bool uJWKZActive = false;
// Kept apart from the answer so that a "no" is remembered as well and not asked again.
bool uJWKZAsked = false;

// Without a Patient object the calls still go out, with an empty patient parameter.
std::string DFN() { return Patient ? Patient->DFN() : std::string(); }

const rtl::TStrings& Lines(const std::string& Name, const TRPCArgs& Args) {
    CallV(Name, Args);
    return RPCBrokerV->Results();
}

// One reply carries both messages, so asking for the dispense and then the quantity message of the
// same drug costs one call. The key is set after the call returns; an exception there leaves the
// former drug and its messages matched.
void LoadDispense(int AnIEN) {
    if (AnIEN == uLastDispenseIEN) return;
    const std::string x = sCallV("QBWDXZ32 DRUGMSG", {AnIEN});
    uLastDispenseIEN = AnIEN;
    uLastDispenseMsg = Piece(x, '^', 1);
    uLastQuantityMsg = Piece(x, '^', 2);
}

}  // namespace

void ResetODBaseCache() {
    uLastDispenseIEN = 0;
    uLastDispenseMsg.clear();
    uLastQuantityMsg.clear();
    uJWKZActive = false;
    uJWKZAsked = false;
}

bool AskAnotherOrder(int ADialog) { return sCallV("QBWDX AGAIN", {ADialog}) == "1"; }

int DisplayGroupByName(const std::string& AName) {
    return rtl::StrToIntDef(sCallV("QBWDX DGNM", {AName}), 0);
}

int DisplayGroupForDialog(const std::string& DialogName) {
    return rtl::StrToIntDef(sCallV("QBWDX DGRP", {DialogName}), 0);
}

std::string OIMessage(int IEN) {
    std::string text;
    const rtl::TStrings& reply = Lines("QBWDX MSG", {IEN});
    // No server call may be made inside this loop, because reply refers to the shared result list.
    for (int i = 0; i < reply.Count(); ++i) text += reply[i] + "\r\n";
    return text;
}

int OrderMenuStyle() { return rtl::StrToIntDef(sCallV("QBWDXM MSTYLE", {}), 0); }

const rtl::TStrings& SubSetOfOrderItems(const std::string& StartFrom, int Direction, const std::string& XRef,
                                        int QuickOrderDlgIen) {
    return Lines("QBWDX ORDITM", {StartFrom, Direction, XRef, QuickOrderDlgIen});
}

const rtl::TStrings& SubsetOfEntries(const std::string& StartFrom, int Direction, const std::string& XRef,
                                     const std::string& GblRef, const std::string& ScreenRef) {
    return Lines("QBWDOR LKSCRN", {StartFrom, Direction, XRef, GblRef, ScreenRef});
}

void ValidateNumericStr(const std::string& x, const std::string& Dom, std::string& ErrMsg) {
    const std::string reply = sCallV("QBWDOR VALNUM", {x, Dom});
    // A reply of exactly "0" means no error; otherwise the text is the second piece, so "1^Too
    // high" gives "Too high".
    ErrMsg = reply == "0" ? std::string() : Piece(reply, '^', 2);
}

bool IsJWKZActive() {
    if (!uJWKZAsked) {
        uJWKZActive = sCallV("QBWJWKZ IS JWKZ ACTIVE?", {}) == "1";
        uJWKZAsked = true;
    }
    return uJWKZActive;
}

void CheckAuthForMeds(std::string& x, const std::string& dlgID) {
    // The former content of x is not sent, just overwritten. With no Encounter the provider goes
    // out as 0.
    x = Piece(sCallV("QBWDXZ32 AUTH", {Encounter ? Encounter->Provider() : std::int64_t{0}, dlgID}), '^', 2);
}

std::string DispenseMessage(int AnIEN) {
    LoadDispense(AnIEN);
    return uLastDispenseMsg;
}

std::string QuantityMessage(int AnIEN) {
    LoadDispense(AnIEN);
    return uLastQuantityMsg;
}

bool RequiresCopay(int DispenseDrug) { return sCallV("QBWDXZ32 SCSTS", {DFN(), DispenseDrug}) == "1"; }

// Fills the caller's own list, so these lines outlast later server calls, unlike those returned
// through Lines.
void LoadFormularyAlt(rtl::TStringList* AList, int AnIEN, char XZType) {
    tCallV(AList, "QBWDXZ32 FORMALT", {AnIEN, XZType});
}

void LookupRoute(const std::string& AName, std::string& ID, std::string& Abbreviation) {
    const std::string x = sCallV("QBWDXZ32 VALROUTE", {AName});
    ID = Piece(x, '^', 1);
    Abbreviation = Piece(x, '^', 2);
}

bool MedIsSupply(int AnIEN) { return sCallV("QBWDXZ32 ISSPLY", {AnIEN}) == "1"; }

bool MedTypeIsIV(int AnIEN) { return sCallV("QBWDXZ32 MEDISIV", {AnIEN}) == "1"; }

// The three functions below differ just in the type letter; patient and location are read afresh
// at each call, with location 0 when there is no patient.
static const rtl::TStrings& DialogFor(const char* Type) {
    return Lines("QBWDXZ32 DLGSLCT", {Type, DFN(), Patient ? Patient->Location() : 0});
}

const rtl::TStrings& ODForMedIn() { return DialogFor("U"); }
const rtl::TStrings& ODForIVFluids() { return DialogFor("F"); }
const rtl::TStrings& ODForMedOut() { return DialogFor("O"); }

std::string AmountsForIVFluid(int AnIEN, char FluidType) {
    const rtl::TStrings& reply = Lines("QBWDXZ32 IVAMT", {AnIEN, FluidType});
    // The first line is copied into the returned string, so the caller need not hurry to save it.
    return reply.Count() > 0 ? reply[0] : std::string();
}

const rtl::TStrings& OIForMedIn(int AnIEN) { return Lines("QBWDXZ32 OISLCT", {AnIEN, "U", DFN()}); }
const rtl::TStrings& OIForMedOut(int AnIEN) { return Lines("QBWDXZ32 OISLCT", {AnIEN, "O", DFN()}); }

std::string RatedDisabilities() {
    std::string text;
    const rtl::TStrings& reply = Lines("QBWVOK SCDIS", {DFN()});
    // Breaks go between lines, not after the last: "a" and "b" give "a\r\nb", and an empty reply
    // gives an empty text.
    for (int i = 0; i < reply.Count(); ++i) text += (i ? "\r\n" : "") + reply[i];
    return text;
}

int ValidSchedule(const std::string& x, char XZType) {
    return rtl::StrToIntDef(sCallV("QBWDXZ32 VALSCH", {x, XZType}), -1);
}

// Outer blanks are trimmed before sending, so " 30 " is checked as "30".
bool ValidQuantity(const std::string& x) { return sCallV("QBWDXZ32 VALQTY", {rtl::Trim(x)}) == "1"; }

const rtl::TStrings& ODForVitals() { return Lines("QBWDOR VMSLCT", {}); }

std::string GetDefaultCopay(const std::string& AnOrderID) {
    // The order ID travels as a one-entry list under subscript "1", the same shape
    // SetDefaultCoPayToNewOrder uses for its line.
    CallWithParams("QBWDXZ4 CPLST", {TCallParam::Literal(DFN()), TCallParam::ListOf({{"1", AnOrderID}})});
    const rtl::TStrings& reply = RPCBrokerV->Results();
    return reply.Count() > 0 ? reply[0] : std::string();
}

std::string CoPayLetters(const std::string& AnOrderID, const std::string& CoPayInfo) {
    static const char* const Codes[] = {"SC", "AO", "IR", "EC", "MST", "HNC", "CV"};
    // The position of a letter is the position of its code in Codes, and N stays where CoPayInfo
    // names no such code. For order 12 and the pieces "SC;1" and "AO;0" the result is
    // "12^CUNNNNN".
    std::string letters(7, 'N');
    for (int i = 2; i <= 6; ++i) {
        const std::string piece = Piece(CoPayInfo, '^', i);
        // Reading starts at piece 2 and ends at the first empty piece, so later answers behind a
        // gap are not read.
        if (piece.empty()) break;
        const std::string code = Piece(piece, ';', 1);
        for (int k = 0; k < 7; ++k)
            if (code == Codes[k]) letters[k] = Piece(piece, ';', 2) == "1" ? 'C' : 'U';
    }
    return AnOrderID + "^" + letters;
}

void SetDefaultCoPayToNewOrder(const std::string& AnOrderID, const std::string& CoPayInfo) {
    CallWithParams("QBWDXZ4 CPINFO", {TCallParam::ListOf({{"1", CoPayLetters(AnOrderID, CoPayInfo)}})});
}

}  // namespace zelt
