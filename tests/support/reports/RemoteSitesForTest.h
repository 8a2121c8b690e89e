// The patient's other facilities as the report tabs see them in tests: the site and report lists
// of the selected patient, every site chosen, and the main window's location list that the tabs
// read through their frame links. Put back as it was when the object goes.
#pragma once

#include <memory>
#include <string>

#include "controls/QBCtrls.h"
#include "platform/ui/Forms.h"
#include "reports/fReportPage.h"
#include "session/uCore.h"

namespace zelt::test {

class TRemoteSitesForTest {
public:
    explicit TRemoteSitesForTest(const std::string& DFN) {
        RemoteSites = std::make_unique<TRemoteSiteList>();
        RemoteSites->ChangePatient(DFN);
        RemoteReports = std::make_unique<TRemoteReportList>();
        FLocations = rtl::Create<TQBListBox>(ui::Application);
        FLocations->SetCheckBoxes(true);
        FLocations->Items()->Add("0^All Available Sites");
        for (const auto& site : RemoteSites->SiteList()) {
            site->SetSelected(true);
            FLocations->Items()->Add(site->SiteID + "^" + site->SiteName + "^date");
        }
        ReportFrameLinks.Locations = [this] { return FLocations; };
    }
    ~TRemoteSitesForTest() {
        ReportFrameLinks = {};
        ui::FreeComponent(FLocations);
        RemoteSites.reset();
        RemoteReports.reset();
    }
    TRemoteSitesForTest(const TRemoteSitesForTest&) = delete;
    TRemoteSitesForTest& operator=(const TRemoteSitesForTest&) = delete;

    TRemoteSite* Site(const std::string& ID) const {
        for (const auto& site : RemoteSites->SiteList())
            if (site->SiteID == ID) return site.get();
        return nullptr;
    }
    TQBListBox* Locations() const { return FLocations; }

private:
    TQBListBox* FLocations = nullptr;
};

}  // namespace zelt::test
