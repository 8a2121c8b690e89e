// The development one-step clinic administration library. It signs on to the host named in the
// connection text with the hand-off token it was given, as the chart's own user, and records the
// administration of the function text's patient at its location under the job the chart was
// handed. It shows no window: a host of ours has nothing to choose from.
#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "broker/Trpcb.h"
#include "devserver/instruments/ComponentCaller.h"
#include "platform/rtl/Lists.h"

#define ZELT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace component;

const std::string Version = "2.0.0.13";
const std::string Context = "QB ZELT GUI CHART";
std::u16string KeptVersion;

// Signs on, records, signs off; true when the host recorded the administration.
bool Record(const std::string& Connection, const std::string& Function) {
    const std::vector<std::string> connection = Split(Connection, '^');
    const std::vector<std::string> function = Split(Function, '^');
    const std::string token = At(connection, 0), address = At(connection, 1), port = At(connection, 2);
    // the division is the rest, a station number or the user's "ien^name^station"
    const std::vector<std::string> division(connection.begin() + std::min<size_t>(3, connection.size()), connection.end());
    const std::string station = division.size() > 1 ? At(division, 2) : At(division, 0);
    const std::string patient = At(function, 0), location = At(function, 4), job = At(function, 5);
    if (token.empty() || address.empty() || port.empty() || patient.empty() || job.empty()) return false;

    // A connection of its own for one short exchange: no keep-alive, no tunnel of the chart's
    // command line, no cursor of the chart's screen.
    zelt::SetBrokerTimerFactory([] { return std::make_unique<zelt::TBrokerTimer>(); });
    zelt::SetSecureConnectionHooks({});
    zelt::TRPCThreadBroker broker(nullptr);
    broker.SetServer(address);
    broker.SetListenerPort(std::stoi(port));
    broker.SetKernelLogIn(false);
    broker.LogIn().Mode = zelt::lmAppHandle;
    broker.LogIn().LogInHandle = token;
    broker.LogIn().Division = station;
    broker.SetConnected(true);
    if (!broker.Connected()) return false;
    bool recorded = false;
    if (broker.CreateContext(Context)) {
        rtl::TStringList reply;
        zelt::CallLiterals(broker, "QBZUKT5 RECORD", {patient, location, job}, reply);
        recorded = zelt::LineOf(reply, 0) == "1";
    }
    broker.SetConnected(false);
    return recorded;
}

}  // namespace

ZELT_EXPORT const ZcChar* MOBVersion() {
    KeptVersion = ToUtf16(Version);
    return reinterpret_cast<const ZcChar*>(KeptVersion.c_str());
}

// Nothing may leave through the C boundary: a failure records nothing.
ZELT_EXPORT void LaunchMOB(const ZcChar* Connection, const ZcChar* Function, std::int32_t* Result) {
    if (!Result) return;
    *Result = 0;
    try {
        *Result = Record(Text(Connection), Text(Function)) ? 1 : 0;
    } catch (...) {
        *Result = 0;
    }
}
