// The medications' server calls: the patient's active medications split into the tab's three
// lists, a medication's detail text, whether a listed status has changed, the dialog that writes
// a new medication, and the status groups the lists sort medications into.
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/Lists.h"
#include "platform/rtl/Strings.h"

namespace zelt {

// A line of the medications tab's lists: the object of its row.
class TMedListRec : public rtl::TObject {
public:
    std::string PharmID;  // identifier ";" kind letter
    std::string OrderID;  // "0" once the order is known to be deleted
    std::string Instruct;
    double StartDate = 0;
    double StopDate = -1;
    std::string Status;
    std::string Refills;
    bool Inpatient = false;
    bool NonQZMed = false;
    bool IVFluid = false;
    int SrvSeq = 0;
    double LastFill = -1;
    std::string Location;
    std::string Drug;
};

using TMedList = rtl::TObjectList<TMedListRec>;

// Fills a record from its "~" line and the instruction lines that follow it.
void SetMedFields(TMedListRec& AMed, const std::string& Header, const std::vector<std::string>& Instructions);
// Splits an active-medication reply into the three lists; the view becomes the header's when it
// came in as 0, and DateRange the header's range text.
void ReadActiveMedLists(const std::vector<std::string>& Reply, TMedList* InList, TMedList* OutList,
                        TMedList* NonQZList, int& AView, std::string& DateRange);
// Loads the current patient's active medications; nothing happens without a patient.
void LoadActiveMedLists(TMedList* InList, TMedList* OutList, TMedList* NonQZList, int& AView,
                        std::string& DateRange);
// Frees every record of the list; a missing list is left alone.
void ClearMedList(TMedList* AList);
// True when a status of the listed medications ("PharmID^Status" lines) changed on the server.
bool GetMedStatus(const rtl::TStrings& AMedList);
// What New Medication opens: IEN ";" ... ";" type letter (A, D, Q, M or O) in piece 4.
std::string GetNewDialog();

// 2 for a finished status, 1 for one still waiting, 0 for any other (compared in capitals).
int MedStatusGroup(const std::string& Status);
// The detail text of the current patient's medication; valid until the next server call.
rtl::TStrings& DetailMedLM(const std::string& ID);

}  // namespace zelt
