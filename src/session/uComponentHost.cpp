/*
 * Wraps the global broker in a table of three closures and later switches the broker back to the
 * chart's context. Call and CreateContext turn an rtl exception into false instead of letting it
 * reach the library. All of it works on the one shared RPCBrokerV, so a context set through the
 * table stays in force until RestoreChartContext runs.
 */
#include "session/uComponentHost.h"

#include <string>
#include <vector>

#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "foundation/QBFn.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"

namespace zelt {

namespace {
constexpr const char* ChartContextName = "QB ZELT GUI CHART";
}  // namespace

rtl::TComponentHostCalls ComponentHostCalls() {
    rtl::TComponentHostCalls calls;
    calls.Call = [](const std::string& Procedure, const std::vector<rtl::TComponentCallParam>& Params,
                    std::vector<std::string>& Reply) {
        try {
            std::vector<TCallParam> params;
            for (const rtl::TComponentCallParam& p : Params)
                params.push_back(p.IsList ? TCallParam::ListOf(p.List) : TCallParam::Literal(p.Value));
            // Must come before the first use of RPCBrokerV, which may still be null here.
            EnsureBroker();
            RPCBrokerV->SetClearParameters(true);
            CallWithParams(Procedure, params, true);
        } catch (const rtl::Exception&) {
            return false;  // the call layer has told the user; the library hears of a failure
        }
        const rtl::TStringList& results = RPCBrokerV->Results();
        // Lines are appended, so whatever the caller left in Reply stays in front.
        for (int i = 0; i < results.Count(); ++i) Reply.push_back(results[i]);
        return true;
    };
    calls.CurrentContext = [] { return RPCBrokerV ? RPCBrokerV->CurrentContext() : std::string(); };
    calls.CreateContext = [](const std::string& Name) {
        try {
            // Without a broker the answer is false; this closure does not set one up.
            return RPCBrokerV && RPCBrokerV->CreateContext(Name);
        } catch (const rtl::Exception&) {
            return false;
        }
    };
    return calls;
}

void RestoreChartContext(bool Always) {
    if (!RPCBrokerV) return;
    if (!Always && RPCBrokerV->CurrentContext() == ChartContextName) return;
    bool restored = false;
    try {
        restored = RPCBrokerV->CreateContext(ChartContextName);
    } catch (const rtl::Exception&) {
        restored = false;
    }
    if (!restored) InfoBox("Error switching broker context", "Error", ui::MB_OK);
}

}  // namespace zelt
