// The allergy and postings calls: the definitions, agent search and symptom pages of the entry
// dialog, loading and saving one entry, no known allergies, the free-text bulletin, and the
// session's patch, site and clinical-user answers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// One allergy between the host and the entry dialog; the lists are the record's own.
struct TAllergyRec {
    bool Changed = false;
    int64_t IEN = 0;                    // 0 new, -1 after a failed load
    std::string CausativeAgent;         // as sent: name^ID;root
    std::string AllergyType;            // code^name
    std::string NatureOfReaction;       // code^name
    rtl::TStringList SignsSymptoms;     // ID^name^date^shown date[^@]
    int64_t Originator = 0;
    std::string OriginatorName;
    double Originated = 0;
    rtl::TStringList Comments;          // on file, shown only
    rtl::TStringList IDBandMarked;
    rtl::TStringList ChartMarked;
    int64_t Verifier = 0;
    std::string VerifierName;
    bool Verified = false;
    double VerifiedDateTime = 0;
    bool EnteredInError = false;
    double DateEnteredInError = 0;
    int64_t UserEnteringInError = 0;
    rtl::TStringList ErrorComments;
    std::string Observed_Historical;    // as sent: o^OBSERVED or h^HISTORICAL
    rtl::TStringList Observations;      // on file, shown only
    double ReactionDate = 0;
    std::string Severity;
    bool NoKnownAllergies = false;
    rtl::TStringList NewComments;       // typed in this session, sent with the save
};

inline constexpr const char* NO_YES[2] = {"NO", "YES"};

// The reply lines of each call are the broker's; copy them before the next call.
rtl::TStrings& ODForAllergies();
rtl::TStrings& SearchForAllergies(const std::string& StringToMatch);
rtl::TStrings& SubsetofSymptoms(const std::string& StartFrom, int Direction);

// The letters of the patient's kinds of postings (crisis notes, warnings, allergies, directives);
// empty when there are none.
std::string GetCWADInfo(const std::string& DFN);

std::unique_ptr<TAllergyRec> LoadAllergyForEdit(int64_t AllergyIEN);
// The first reply line; a document the host made for the entry joins the pending changes.
std::string SaveAllergy(const TAllergyRec& EditRec);
std::string RPCEnterNKAForPatient();
std::string SendKUVBulletin(const std::string& AFreeTextEntry, const rtl::TStrings* AComment);
std::string GetAllergyTitleText();

// Asked once a session, negative answers kept.
bool KUVPatchInstalled();
void GetSiteParams();
bool MarkIDBand();
bool RequireOriginatorComments();
bool EnableErrorComments();
bool IsKUVClinicalUser(std::string& AMessage);

// Forgets the session's answers (the next sign-on asks again).
void ResetAllergySessionAnswers();

}  // namespace zelt
