// The session against the host's own procedures and its demo hospital: the physician signs on, a
// patient is set up with exactly the calls that load a patient, and the session's work goes
// through to the host and back.
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "broker/QBNet.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "session/rCore.h"
#include "session/rMisc.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

// Completes a SELECT, so it starts with a space and ends open for further AND conditions. It
// leaves out sensitive, employee and deceased records, which keeps the expected calls to those of
// an ordinary patient. The tests add ORDER BY and LIMIT 1 to get the same record on each run.
constexpr const char* PlainPatient =
    " FROM patient WHERE sensitive = 0 AND employee_ien IS NULL AND died_at IS NULL";

TEST_F(DemoHospitalTest, ThePhysicianIsLoadedFromTheHost) {
    TUser user;
    // The fixture forgot the sign-on calls, so these two are the constructor's own. The printer
    // call carries 1201, the number read from the first reply, and therefore has to come second.
    EXPECT_EQ(Sent(), (Lines{"QBWU USERINFO()", "QBWRP GET DEFAULT PRINTER(1201,0)"}));
    EXPECT_EQ(user.RUR(), 1201);
    EXPECT_EQ(user.Name(), "TALLIS,MAREN");
    EXPECT_EQ(user.DTIME(), 900);
    EXPECT_EQ(user.StationNumber(), "610");
    EXPECT_EQ(user.Domain(), Query("SELECT value FROM setting WHERE name = 'domain'"));
    EXPECT_EQ(user.CurrentPrinter(), "1;P-3N-NURSES");
    EXPECT_TRUE(user.HasCorTabs());
    EXPECT_FALSE(user.IsReportsOnly());
    EXPECT_TRUE(FCallLayerBoxes.empty());
}

TEST_F(DemoHospitalTest, SettingTheDFNOfAnInpatientSendsTheThreeCallsAndNoOthers) {
    const std::string dfn = Query(std::string("SELECT dfn") + PlainPatient +
                                  " AND ward_ien IS NOT NULL ORDER BY dfn LIMIT 1");
    // An empty dfn would leave the later queries ending in "dfn = " with nothing to compare, so
    // the test stops here if the demo data has no such patient.
    ASSERT_FALSE(dfn.empty());
    const std::string where = " FROM patient WHERE dfn = " + dfn;
    Patient = std::make_unique<TPatient>();
    Patient->SetDFN(dfn);
    // The calls are compared before the properties are read, because a property may ask the host
    // itself: DateDied does so at its first reading and would lengthen the list.
    EXPECT_EQ(Sent(), (Lines{"QBWPT SELECT(" + dfn + ")", "QBWPT1 PRCARE(" + dfn + ")",
                             "QBWPT INPLOC(" + dfn + ")"}));
    EXPECT_EQ(Patient->DFN(), dfn);
    EXPECT_EQ(Patient->Name(), Query("SELECT name" + where));
    EXPECT_EQ(std::string(1, Patient->Sex()), Query("SELECT sex" + where));
    EXPECT_EQ(Patient->ICN(), Query("SELECT icn" + where));
    // The store keeps the identifier without dashes, while the patient shows them after the third
    // and fifth characters. The last substr has no length, so a trailing letter would be kept.
    EXPECT_EQ(Patient->SSN(),
              Query("SELECT substr(ssn, 1, 3) || '-' || substr(ssn, 4, 2) || '-' || substr(ssn, 6)" + where));
    EXPECT_TRUE(Patient->Inpatient());
    EXPECT_EQ(Patient->Status(), " (INPATIENT)");
    // For an inpatient the location is the ward, compared as text because Query returns text.
    EXPECT_EQ(std::to_string(Patient->Location()), Query("SELECT ward_ien" + where));
    EXPECT_EQ(Patient->WardService(),
              Query("SELECT s.name FROM patient p JOIN location l ON l.ien = p.ward_ien"
                    " JOIN service s ON s.ien = l.service_ien WHERE p.dfn = " + dfn));
    EXPECT_GT(Patient->DOB(), 0);
    EXPECT_GT(Patient->AdmitTime(), 0);
    EXPECT_GT(Patient->Age(), 0);
    EXPECT_TRUE(FCallLayerBoxes.empty());
}

// Without a ward the reply to the first call is enough, so the third call, QBWPT INPLOC, must not
// go out, and location, attending and ward service keep their empty values.
TEST_F(DemoHospitalTest, SettingTheDFNOfAnOutpatientSendsTwoCalls) {
    const std::string dfn = Query(std::string("SELECT dfn") + PlainPatient +
                                  " AND ward_ien IS NULL ORDER BY dfn LIMIT 1");
    ASSERT_FALSE(dfn.empty());
    Patient = std::make_unique<TPatient>();
    Patient->SetDFN(dfn);
    EXPECT_EQ(Sent(), (Lines{"QBWPT SELECT(" + dfn + ")", "QBWPT1 PRCARE(" + dfn + ")"}));
    EXPECT_FALSE(Patient->Inpatient());
    EXPECT_EQ(Patient->Status(), " (OUTPATIENT)");
    EXPECT_EQ(Patient->Location(), 0);
    EXPECT_EQ(Patient->Attending(), "");
    EXPECT_EQ(Patient->WardService(), "");
    EXPECT_EQ(Patient->Name(), Query("SELECT name FROM patient WHERE dfn = " + dfn));
    // a date of death asked once; a living patient has none
    EXPECT_LE(Patient->DateDied(), 0);
    // The second reading must be answered from memory even though the first found no date. The
    // total is then three calls: two from SetDFN and one QBWPT DIEDON.
    EXPECT_LE(Patient->DateDied(), 0);
    EXPECT_EQ(SentNames().back(), "QBWPT DIEDON");
    EXPECT_EQ(SentNames().size(), 3u);
}

TEST_F(DemoHospitalTest, TheDeceasedPatientsDateOfDeath) {
    // PlainPatient leaves out the deceased, so this query stands on its own. DateOfDeath is called
    // directly, with no current patient set.
    const std::string dfn = Query("SELECT dfn FROM patient WHERE died_at IS NOT NULL ORDER BY dfn LIMIT 1");
    ASSERT_FALSE(dfn.empty());
    EXPECT_GT(DateOfDeath(dfn), 0);
}

TEST_F(DemoHospitalTest, ASensitiveRecordSaysSoBeforeItIsOpened) {
    const std::string dfn = Query("SELECT dfn FROM patient WHERE sensitive = 1 ORDER BY dfn LIMIT 1");
    ASSERT_FALSE(dfn.empty());
    // Starting at -1 makes a status that was not filled in fail the check for 1 or more. The
    // single call expected below also shows that the check does not select the patient.
    int status = -1;
    std::string message;
    CheckSensitiveRecordAccess(dfn, status, message);
    EXPECT_GE(status, 1);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(Sent(), Lines{"VX SENSITIVE RECORD ACCESS(" + dfn + ")"});
}

TEST_F(DemoHospitalTest, UnsignedOrdersComeInAndAreUnlockedWhenTakenOut) {
    // At least two unsigned orders are needed: one the session already knows and one or more that
    // only the host knows. With a single order the loop over the added ones would check nothing.
    const std::string dfn = Query(std::string("SELECT dfn") + PlainPatient +
                                  " AND dfn IN (SELECT dfn FROM order_entry WHERE status = 'UNSIGNED'"
                                  " GROUP BY dfn HAVING count(*) >= 2) ORDER BY dfn LIMIT 1");
    ASSERT_FALSE(dfn.empty());
    const int unsigned_ = std::stoi(Query("SELECT count(*) FROM order_entry WHERE status = 'UNSIGNED' AND dfn = " + dfn));
    // The ID has the form ien;action, the same form the session uses for its orders, so the host
    // can leave this order out of its answer.
    const std::string known = Query("SELECT ien || ';' || action FROM order_entry WHERE status = 'UNSIGNED'"
                                    " AND dfn = " + dfn + " ORDER BY ien LIMIT 1");
    // These are the session's globals. RequireReview takes no argument, yet the patient's dfn
    // appears in its call, so it is read from the global Patient, which must be set up first.
    User = std::make_unique<TUser>();
    Patient = std::make_unique<TPatient>();
    Encounter = std::make_unique<TEncounter>();
    Changes = std::make_unique<TChanges>();
    Patient->SetDFN(dfn);
    Changes->Add(CH_ORD, known, "known order", "Medications", CH_SIGN_YES);
    // Drops the calls made while user and patient were loaded, so that QBWOR UNSIGN can be
    // expected as the first one.
    ForgetSent();
    EXPECT_TRUE(Changes->RequireReview());
    ASSERT_EQ(static_cast<int>(Changes->Orders().size()), unsigned_);
    Lines sent = SentNames();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "QBWOR UNSIGN");
    // The known orders go out as a list whose subscripts are the quoted IDs with empty values,
    // after an entry 0 that is empty as well.
    EXPECT_EQ(Sent().front(), "QBWOR UNSIGN(" + dfn + ",{0=;\"" + known + "\"=})");
    // One text is fetched for each order the host added, and none for the known one, which brought
    // its text along. Three unsigned orders give one QBWOR UNSIGN and two QBWORR GETTXT.
    EXPECT_EQ(Lines(sent.begin() + 1, sent.end()), Lines(unsigned_ - 1, "QBWORR GETTXT"));
    // Index 0 is the order added by the test itself, with its own group and text, so the check
    // starts at 1.
    for (size_t i = 1; i < Changes->Orders().size(); ++i) {
        const TChangeItem& order = *Changes->Orders()[i];
        EXPECT_EQ(order.GroupName, "Other Unsigned");
        // the order's lines, joined by CR LF
        EXPECT_EQ(order.Text, Query("SELECT replace(text, char(10), char(13) || char(10)) FROM order_entry"
                                    " WHERE ien = " + Piece(order.ID, ';', 1))) << order.ID;
    }
    // The ID is copied into a string because the item it belongs to is taken out of the list by
    // Remove.
    const std::string taken = Changes->Orders().back()->ID;
    ForgetSent();
    Changes->Remove(CH_ORD, taken);
    EXPECT_EQ(Sent(), Lines{"QBWDX UNLOCK ORDER(" + taken + ")"});
    EXPECT_TRUE(FCallLayerBoxes.empty());
}

TEST_F(DemoHospitalTest, ClearingChangesUnlocksTheDocuments) {
    const std::string document = Query("SELECT d.ien FROM document d JOIN patient p ON p.dfn = d.dfn"
                                       " WHERE d.status = 'UNSIGNED' AND p.sensitive = 0 ORDER BY d.ien LIMIT 1");
    ASSERT_FALSE(document.empty());
    TChanges changes;
    changes.Add(CH_DOC, document, "Progress note", "Notes", CH_SIGN_YES);
    changes.Clear();
    Lines sent = Sent();
    // Guards the two index reads below. More calls may follow; only the first two and their order
    // are fixed: the unlock, then the request lookup for the same document.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], "DNX UNLOCK RECORD(" + document + ")");
    EXPECT_EQ(sent[1], "DNX GET REQUEST(" + document + ")");
    EXPECT_TRUE(FCallLayerBoxes.empty());
}

TEST_F(DemoHospitalTest, TheAlertQueueReadsAndDeletesThePhysiciansAlert) {
    rtl::TStringList alerts;
    LoadNotifications(&alerts);
    EXPECT_GT(alerts.Count(), 0);
    // The alert must carry data, since its data is compared below, and must be removable, since
    // its deletion is checked in the store.
    const std::string xqaid = Query("SELECT a.xqaid FROM alert a JOIN alert_recipient r ON r.xqaid = a.xqaid"
                                    " WHERE r.user_ien = 1201 AND a.data <> '' AND a.removable = 1 ORDER BY a.xqaid LIMIT 1");
    ASSERT_FALSE(xqaid.empty());
    const std::string where = " FROM alert WHERE xqaid = '" + xqaid + "'";
    Notifications = std::make_unique<TNotifications>();
    // The third argument holds the display text, a caret, and then the alert's ID, which is the
    // key sent in the two calls expected below.
    Notifications->Add(Query("SELECT dfn" + where), std::stoi(Query("SELECT follow_up" + where)),
                       "A:" + Query("SELECT message" + where) + "^" + xqaid);
    // Next makes the added entry the current one, on which AlertData and DeleteForCurrentUser
    // work.
    Notifications->Next();
    ForgetSent();
    EXPECT_EQ(Notifications->AlertData(), Query("SELECT data" + where));
    Notifications->DeleteForCurrentUser();
    EXPECT_EQ(Sent(), (Lines{"QBWORB GETDATA(" + xqaid + ")", "QBB DELETE ALERT(" + xqaid + ",1)"}));
    // Looks in the store as well, so the test proves that the recipient entry is gone and not
    // merely that the call was sent.
    EXPECT_EQ(Query("SELECT count(*) FROM alert_recipient WHERE user_ien = 1201 AND xqaid = '" + xqaid + "'"), "0");
    EXPECT_TRUE(FCallLayerBoxes.empty());
}

TEST_F(DemoHospitalTest, RemoteFacilitiesAskTheHostForEachDate) {
    const std::string dfn = Query(std::string("SELECT dfn") + PlainPatient +
                                  " AND dfn IN (SELECT dfn FROM patient_site) ORDER BY dfn LIMIT 1");
    ASSERT_FALSE(dfn.empty());
    TRemoteSiteList sites;
    sites.ChangePatient(dfn);
    EXPECT_TRUE(sites.RemoteDataExists());
    ASSERT_GT(sites.Count(), 0);
    // The expected calls are built along with the loop: one for the facility list and one date
    // conversion per site, so two sites give QBWTAZQ FACLIST, QBWU DT, QBWU DT.
    Lines want = {"QBWTAZQ FACLIST"};
    for (int i = 0; i < sites.Count(); ++i) {
        EXPECT_FALSE(sites.Sites(i)->SiteName.empty());
        EXPECT_GT(sites.Sites(i)->LastDate, 0) << sites.Sites(i)->SiteID;
        want.push_back("QBWU DT");
    }
    EXPECT_EQ(SentNames(), want);
}

TEST_F(DemoHospitalTest, DialogSizesAndFontAreKeptByTheHost) {
    rtl::TStringList sizes;
    sizes.Add("B^frmPtSel^10,20,500,400");
    SaveUserSizes(sizes);
    SaveUserFontSize(12);
    EXPECT_EQ(UserFontSize(), 12);
    // Each GetSize asks the host anew, hence two QBWCH LOADSIZ below. It returns the bounds alone,
    // and a name that was not saved gives an empty text.
    TSizeHolder holder;
    EXPECT_EQ(holder.GetSize("frmPtSel"), "10,20,500,400");
    EXPECT_EQ(holder.GetSize("frmNeverSaved"), "");
    EXPECT_EQ(SentNames(), (Lines{"QBWCH SAVEALL", "QBWCH SAVFONT", "QBWCH LDFONT", "QBWCH LOADSIZ",
                                  "QBWCH LOADSIZ"}));
    EXPECT_TRUE(FCallLayerBoxes.empty());
}

TEST_F(DemoHospitalTest, TheSitesToolMenu) {
    GetToolMenu();
    EXPECT_EQ(SentNames(), Lines{"QBWU TOOLMENU"});
    ASSERT_FALSE(uToolMenuItems.empty());
    for (const auto& item : uToolMenuItems) {
        EXPECT_FALSE(item->Caption.empty());
        if (item->SubMenuID.empty()) continue;
        // An entry with a SubMenuID belongs under the entry whose MenuID is the same. Without such
        // a heading it would have no place in the menu, so one must be found somewhere in the
        // list.
        bool heading = false;
        for (const auto& other : uToolMenuItems) heading = heading || other->MenuID == item->SubMenuID;
        EXPECT_TRUE(heading) << item->Caption;
    }
}

TEST_F(DemoHospitalTest, ICDVersionFromTheHostsStartDate) {
    Encounter = std::make_unique<TEncounter>();
    // The two visits, 1 June 2015 and 1 June 2014 at 09:00, lie on either side of the host's start
    // date, so the same encounter must change its answer when its date is moved.
    Encounter->SetDateTime(3150601.09);
    EXPECT_EQ(Encounter->GetICDVersion(), "10D^ICD-10-CM");
    Encounter->SetDateTime(3140601.09);
    EXPECT_EQ(Encounter->GetICDVersion(), "ICD^ICD-9-CM");
    EXPECT_EQ(Sent().front(), "QBWVOK I10IMPDT()");
}

TEST_F(DemoHospitalTest, SizesSavedAtTheHostComeBackAtTheNextLoad) {
    rtl::TStringList sizes;
    sizes.Add(StrUserBounds2("frmDemoSizes", 12, 34, 640, 480));
    SaveUserSizes(sizes);
    LoadSizes();
    // The zeros differ from the four saved numbers, so the expected bounds can only come from the
    // load. The order is left, top, width, height.
    int left = 0, top = 0, width = 0, height = 0;
    SetUserBounds2("frmDemoSizes", left, top, width, height);
    EXPECT_EQ((std::vector<int>{left, top, width, height}), (std::vector<int>{12, 34, 640, 480}));
    EXPECT_TRUE(FCallLayerBoxes.empty());
}

}  // namespace
}  // namespace zelt::test
