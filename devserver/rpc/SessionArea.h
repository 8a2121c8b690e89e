// What the session area's handlers share: reading and checking parameters, the host's clock,
// paging of long lists, and the check that the user may read a patient's record.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/rpc/Areas.h"
#include "devserver/store/Patients.h"
#include "devserver/store/WQDates.h"

namespace devserver::area {

inline constexpr const char* ChartContext = "QB ZELT GUI CHART";
inline constexpr size_t PageSize = 44;   // rows in one page of a long list

std::int64_t SessionUser(const Session& session);

// Parameter `index` as a literal, or empty when the client did not send it.
std::string OptionalLiteral(const Request& request, size_t index);
// A literal that must be a whole number of at most 15 digits, > 0 (or >= 0 when zero is allowed).
std::int64_t NumberParam(const Request& request, size_t index, bool allowZero = false);
// Like NumberParam, but an empty or missing literal gives 0.
std::int64_t OptionalNumberParam(const Request& request, size_t index);
// 1 forwards, -1 backwards; anything else is a ParamError.
int DirectionParam(const Request& request, size_t index);
// A literal that must be a WQ date-time (the client's dates), read as a local time.
LocalTime WQParam(const Request& request, size_t index);

bool IsWholeNumber(std::string_view text);

// The range "start;stop;max" the user runs a report of the Reports or Labs tab with: his own for
// that report, else his default for all reports; empty when he has set none (kept in options.cpp).
std::string UserReportRange(Store& store, const Session& session, const std::string& reportId);

// Takes away the patient's unverified-order notifications (unverified medications and unverified
// orders) that stand for nothing unverified any more: of one recipient, or of all when user is 0.
void ClearVerifiedAlerts(Store& store, std::int64_t dfn, std::int64_t user);

// Cuts text at LF (a CR before it goes too) into lines; an empty text has no lines.
std::vector<std::string> TextLines(const std::string& text);
std::string Piece(const std::string& text, char delimiter, int number);

class HostNow {
public:
    explicit HostNow(HostClock clock) : FClock(std::move(clock)) {}
    LocalTime Now() const;
    LocalTime Today() const;   // midnight, no time

private:
    HostClock FClock;
};

// An area's procedures in the chart's context, registered with the host's clock at hand.
class ChartProcedures {
public:
    using DatedHandler = Reply (*)(const Request&, Session&, Store&, const HostNow&);

    ChartProcedures(RpcTable& table, const HostOptions& options)
        : FTable(table), FClock(std::make_shared<HostNow>(options.Clock)) {}

    void operator()(const char* name, Handler run) const {
        FTable.Register({.Name = name, .Run = std::move(run), .Context = ChartContext});
    }
    // The handler given the clock; the clock lives as long as the procedures that use it.
    Handler Dated(DatedHandler handler) const {
        return [clock = FClock, handler](const Request& request, Session& session, Store& store) {
            return handler(request, session, store, *clock);
        };
    }
    const std::shared_ptr<HostNow>& Clock() const { return FClock; }

private:
    RpcTable& FTable;
    std::shared_ptr<HostNow> FClock;
};

// One row of a long list: its sort key (in capitals), a number that breaks ties, and the line.
struct ListRow {
    std::string Key{};
    std::int64_t Tie = 0;
    std::string Line{};
};

// The page after `startFrom` (forwards) or before it (backwards, nearest first) of rows sorted
// by key and tie. A start of "IEN^text" also starts after that row among rows of equal key.
std::vector<std::string> PageOf(std::vector<ListRow> rows, const std::string& startFrom, int direction);

// The session user may read this patient's record now, else a ParamError that says why.
void RequireChartAccess(Store& store, const Session& session, std::int64_t dfn, const HostNow& clock);

// The signature lines of a document (its author's and cosigner's "/es/" lines, the additional
// signers); none for a document no one has signed.
std::vector<std::string> DocumentSignatureBlock(Store& store, std::int64_t documentIen);

}  // namespace devserver::area
