// The infusion dialog's rules against the in-process host's pharmacy.
#include <gtest/gtest.h>

#include "IVDialogFixture.h"

namespace zelt::test {

}  // namespace zelt::test
