// Billing awareness: whether the site files diagnoses for billing, and the lists that go with
// it. It is off here; the encounter form adds its billing sections only when it is on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

inline bool BILLING_AWARE = false;
// Billing diagnoses; the encounter form loader makes it anew.
inline std::unique_ptr<rtl::TStringList> BADxList;
// "^Encounter Form Diagnoses", then code^narrative lines, filled by the diagnoses page.
inline std::unique_ptr<rtl::TStringList> BAVOKDiagList;
// The lexicon lookup serves the user's personal diagnosis list.
inline bool BAPersonalDX = false;
// The diagnosis list of the last billing call.
inline std::unique_ptr<rtl::TStringList> uDxLst;

// The user's personal diagnosis list.
std::unique_ptr<rtl::TStringList> rpcGetPersonalDxList(int64_t RUR);
// Fills uDxLst with the diagnoses the provider entered for the patient today.
void rpcGetProviderPatientDaysDx(int64_t ProviderIEN, const std::string& DFN);

}  // namespace zelt
