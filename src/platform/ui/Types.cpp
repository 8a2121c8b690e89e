/*
 * Intersects two rectangles and scales an integer by a ratio, rounding the result.
 */
#include "platform/ui/Types.h"

#include <algorithm>
#include <cstdlib>

namespace ui {

bool IntersectRect(TRect& Dest, const TRect& R1, const TRect& R2) {
    Dest.Left = std::max(R1.Left, R2.Left);
    Dest.Top = std::max(R1.Top, R2.Top);
    Dest.Right = std::min(R1.Right, R2.Right);
    Dest.Bottom = std::min(R1.Bottom, R2.Bottom);
    // Rectangles that merely share an edge count as disjoint, and Dest is then zeroed.
    if (IsRectEmpty(Dest)) {
        Dest = TRect{};
        return false;
    }
    return true;
}

int MulDiv(int Number, int Numerator, int Denominator) {
    if (Denominator == 0) return -1;
    long long product = static_cast<long long>(Number) * Numerator;
    bool negative = (product < 0) != (Denominator < 0);
    long long a = std::llabs(product), d = std::llabs(static_cast<long long>(Denominator));
    // Half the divisor is added to the magnitudes before division truncates: 5 * 1 / 2 gives (5 +
    // 1) / 2 = 3, and -5 gives -3.
    long long q = (a + d / 2) / d;
    return static_cast<int>(negative ? -q : q);
}

}  // namespace ui
