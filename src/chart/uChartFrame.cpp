#include "chart/uChartFrame.h"

#include <utility>

namespace zelt {

bool DEAContext = false;
bool DelayReviewChanges = false;

namespace {
IChartFrame* uChartFrame = nullptr;
TReviewChanges uReviewChanges;
}  // namespace

IChartFrame* ChartFrame() { return uChartFrame; }
void SetChartFrame(IChartFrame* Frame) { uChartFrame = Frame; }

void SetReviewChanges(TReviewChanges Review) { uReviewChanges = std::move(Review); }

// Without a review dialog in place there is nothing to review.
bool ReviewChanges(bool TimedOut, bool IsEvtChange) {
    return uReviewChanges ? uReviewChanges(TimedOut, IsEvtChange) : true;
}

}  // namespace zelt
