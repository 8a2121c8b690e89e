// The server chooser "Connect To" and "Add Server", driven through the modal handler.
#include "broker/Rpcconf1.h"

#include <gtest/gtest.h>

#include <map>

#include "broker/AddServer.h"
#include "broker/ConnectFixture.h"
#include "broker/RpcNet.h"
#include "platform/net/Winsock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

namespace zelt {
namespace {

using test::ConnectFixture;
using test::TFileSizeLimit;

// What the window shows.
struct TShown {
    std::vector<std::string> Items;
    int ItemIndex = -1;
    std::string Name, IP, Port;
    bool OKEnabled = false;
};

TShown Read(TrpcConfig& window) {
    TShown shown;
    for (int i = 0; i < window.cboServers->Items()->Count(); ++i)
        shown.Items.push_back(window.cboServers->Items()->Strings(i));
    shown.ItemIndex = window.cboServers->ItemIndex();
    shown.Name = window.edtName->Text();
    shown.IP = window.edtIP->Text();
    shown.Port = window.edtPort->Text();
    shown.OKEnabled = window.btnOK->Enabled();
    return shown;
}

std::map<std::string, std::string> StoredUserList() {
    std::map<std::string, std::string> values;
    rtl::TRegistry registry(rtl::HKEY_CURRENT_USER);
    if (!registry.OpenKeyReadOnly(std::string("\\") + ServerListKey)) return values;
    for (const std::string& name : registry.GetValueNames()) values[name] = registry.ReadString(name);
    return values;
}

class ChooserTest : public ConnectFixture {
protected:
    void SetUp() override {
        ConnectFixture::SetUp();
        // Names resolve from this table only; the lookups asked for are kept.
        SetNameResolver([this](const std::string& name, std::string& address) {
            Lookups.push_back(name);
            auto known = Names.find(name);
            if (known == Names.end()) return rtl::WSAHOST_NOT_FOUND;
            address = known->second;
            return 0;
        });
    }
    void TearDown() override {
        SetNameResolver({});
        SetResolveMessagePump({});
        ConnectFixture::TearDown();
    }

    // Shows the chooser with the handler's answer; Server and Port start as "unchanged".
    ui::TModalResult Choose(const std::function<ui::TModalResult(TrpcConfig&)>& Answer) {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& form) -> ui::TModalResult {
            if (auto* add = dynamic_cast<TfrmAddServer*>(&form)) return AddAnswer(*add);
            return Answer(dynamic_cast<TrpcConfig&>(form));
        });
        return GetServerInfo(Server, Port);
    }

    std::map<std::string, std::string> Names;
    std::vector<std::string> Lookups;
    std::string Server = "unchanged", Port = "unchanged";
    std::function<ui::TModalResult(TfrmAddServer&)> AddAnswer = [](TfrmAddServer&) {
        ADD_FAILURE() << "Add Server was not expected";
        return ui::mrCancel;
    };
};

TEST_F(ChooserTest, AFirstStartListsTheDefaultServerAndResolvesItsName) {
    ASSERT_TRUE(VerifyOstrelServerRegistry());
    Names["BROKERSERVER"] = "10.3.3.3";
    TShown shown;
    std::string caption;
    EXPECT_EQ(Choose([&](TrpcConfig& window) {
                  caption = window.Caption();
                  shown = Read(window);
                  window.btnOK->Click();
                  return window.ModalResult();
              }),
              ui::mrOk);
    EXPECT_EQ(caption, "Connect To");
    EXPECT_EQ(shown.Items, std::vector<std::string>{"BROKERSERVER, 9200"});  // no address yet
    EXPECT_EQ(shown.ItemIndex, 0);
    EXPECT_EQ(shown.Name, "BROKERSERVER");
    EXPECT_EQ(shown.IP, "10.3.3.3");
    EXPECT_EQ(shown.Port, "9200");
    EXPECT_TRUE(shown.OKEnabled);
    EXPECT_EQ(Server, "10.3.3.3");
    EXPECT_EQ(Port, "9200");
    EXPECT_EQ(Lookups, std::vector<std::string>{"BROKERSERVER"});
}

TEST_F(ChooserTest, TheWindowsTextsAndStayingOnTop) {
    std::vector<std::string> texts;
    ui::TFormStyle style = ui::fsNormal;
    Choose([&](TrpcConfig& window) {
        texts = {window.lblName->Caption(), window.lblIP->Caption(), window.lblPort->Caption(),
                 window.btnOK->Caption(), window.btnCancel->Caption(), window.btnNew->Caption()};
        style = window.FormStyle();
        return ui::mrCancel;
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"Name:", "IP Address:", "Port:", "OK", "Cancel", "New"}));
    EXPECT_EQ(style, ui::fsStayOnTop);
}

TEST_F(ChooserTest, EntriesWithoutAnAddressTakeTheHostsFiles) {
    WriteHostFile("10.1.2.3\tsrv1\n10.1.2.9 other\n");
    WriteValues(rtl::HKEY_CURRENT_USER, ServerListKey, {{"srv1,9300", ""}, {"lab,9400", "10.0.0.9"}});
    TShown first, second;
    Choose([&](TrpcConfig& window) {
        first = Read(window);
        window.cboServers->SetItemIndex(1);
        window.cboServers->Click();  // as the user's click does
        second = Read(window);
        window.btnOK->Click();
        return window.ModalResult();
    });
    ASSERT_EQ(first.Items.size(), 2u);
    std::vector<std::string> items = first.Items;
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"lab, 10.0.0.9, 9400", "srv1, 10.1.2.3, 9300"}));
    EXPECT_TRUE(Lookups.empty());  // every entry had an address
    EXPECT_EQ(second.ItemIndex, 1);
    EXPECT_EQ(second.Items[1], second.Name + ", " + second.IP + ", " + second.Port);
    EXPECT_EQ(Server, second.IP);
    EXPECT_EQ(Port, second.Port);
}

TEST_F(ChooserTest, ChoosingAnEntryWhoseNameDoesNotResolvePassesUnknown) {
    WriteValues(rtl::HKEY_CURRENT_USER, ServerListKey, {{"nowhere,9200", ""}});
    TShown shown;
    Choose([&](TrpcConfig& window) {
        shown = Read(window);
        window.btnOK->Click();
        return window.ModalResult();
    });
    EXPECT_EQ(shown.IP, "Unknown!");
    EXPECT_EQ(Server, "Unknown!");
    EXPECT_EQ(Port, "9200");
}

TEST_F(ChooserTest, CancelLeavesServerAndPortAlone) {
    WriteValues(rtl::HKEY_CURRENT_USER, ServerListKey, {{"lab,9400", "10.0.0.9"}});
    EXPECT_EQ(Choose([](TrpcConfig& window) {
                  window.btnCancel->Click();
                  return window.ModalResult();
              }),
              ui::mrCancel);
    EXPECT_EQ(Server, "unchanged");
    EXPECT_EQ(Port, "unchanged");
}

TEST_F(ChooserTest, WithNoEntryTheFieldsAreEmptyAndOKIsOff) {
    TShown shown;
    Choose([&](TrpcConfig& window) {
        shown = Read(window);
        return ui::mrCancel;
    });
    EXPECT_TRUE(shown.Items.empty());
    EXPECT_EQ(shown.ItemIndex, -1);
    EXPECT_EQ(shown.Name + shown.IP + shown.Port, "");
    EXPECT_FALSE(shown.OKEnabled);
}

TEST_F(ChooserTest, TheUsersOwnKeyPicksAnotherEntry) {
    WriteValues(rtl::HKEY_CURRENT_USER, ServerListKey,
                {{"alpha,9201", "10.0.0.1"}, {"beta,9202", "10.0.0.2"}});
    std::string before, after;
    Choose([&](TrpcConfig& window) {
        before = window.edtName->Text();
        ui::test::PressKey(window.cboServers, ui::VK_DOWN);
        after = window.edtName->Text();
        return ui::mrCancel;
    });
    EXPECT_NE(before, after);
    EXPECT_FALSE(after.empty());
}

TEST_F(ChooserTest, ClosingClearsTheListAndTheFields) {
    WriteValues(rtl::HKEY_CURRENT_USER, ServerListKey, {{"lab,9400", "10.0.0.9"}});
    std::unique_ptr<TrpcConfig> window = rtl::CreateUnique<TrpcConfig>(nullptr);
    EXPECT_EQ(window->ServerList().Count(), 1);
    ui::TModalHandlerScope scope([](ui::TCustomForm&) { return ui::mrCancel; });
    window->ShowModal();
    TShown shown = Read(*window);
    EXPECT_EQ(window->ServerList().Count(), 0);
    EXPECT_TRUE(shown.Items.empty());
    EXPECT_EQ(shown.Name + shown.IP + shown.Port, "");
}

// The window goes on handling messages while a name is looked up; an entry chosen meanwhile is
// the one the window ends up showing.
TEST_F(ChooserTest, AnEntryChosenDuringALookupIsTheOneShown) {
    WriteValues(rtl::HKEY_CURRENT_USER, ServerListKey,
                {{"slow,9200", ""}, {"fixed,9300", "10.0.0.30"}});
    Names["slow"] = "10.0.0.20";
    std::unique_ptr<TrpcConfig> window = rtl::CreateUnique<TrpcConfig>(nullptr);
    const int slow = window->ServerList().FindTitle("slow");
    const int fixed = window->ServerList().FindTitle("fixed");
    bool chosenMeanwhile = false;
    bool okDuringLookup = true;
    SetResolveMessagePump([&] {
        if (chosenMeanwhile) return;
        chosenMeanwhile = true;
        okDuringLookup = window->btnOK->Enabled();
        window->SelectEntry(fixed);
    });
    window->SelectEntry(slow);
    EXPECT_TRUE(chosenMeanwhile);
    EXPECT_FALSE(okDuringLookup);  // no OK for an entry whose address is not known yet
    EXPECT_TRUE(window->btnOK->Enabled());
    EXPECT_EQ(window->cboServers->ItemIndex(), fixed);
    EXPECT_EQ(window->edtName->Text(), "fixed");
    EXPECT_EQ(window->Chosen().IP(), "10.0.0.30");
}

TEST_F(ChooserTest, NewAddsTheServerAndRewritesTheWholeList) {
    WriteHostFile("10.1.2.3 srv1\n");
    WriteValues(rtl::HKEY_CURRENT_USER, ServerListKey, {{"srv1,9300", ""}});
    Names["newhost"] = "10.4.4.4";
    std::vector<std::string> addTexts;
    AddAnswer = [&](TfrmAddServer& add) {
        addTexts = {add.Caption(), add.lblAddress->Caption(), add.edtAddress->Hint(),
                    add.lblPort->Caption(), add.edtPort->Hint()};
        add.edtAddress->SetText("newhost");
        add.edtPort->SetText("9301");
        add.btnOK->Click();
        return add.ModalResult();
    };
    TShown shown;
    Choose([&](TrpcConfig& window) {
        window.btnNew->Click();
        shown = Read(window);
        window.btnOK->Click();
        return window.ModalResult();
    });
    EXPECT_EQ(addTexts, (std::vector<std::string>{
                            "Add Server", "Address:",
                            "Enter Server Address, either as Server Name or IP Address",
                            "Port Number:", "Enter the Port Number to use for this server"}));
    EXPECT_EQ(shown.Items, (std::vector<std::string>{"srv1, 10.1.2.3, 9300", "newhost, 9301"}));
    EXPECT_EQ(shown.ItemIndex, 1);
    EXPECT_EQ(shown.IP, "10.4.4.4");
    // the hosts file's address went into the user's key with the rest
    EXPECT_EQ(StoredUserList(), (std::map<std::string, std::string>{{"srv1,9300", "10.1.2.3"},
                                                                    {"newhost,9301", ""}}));
    EXPECT_EQ(Server, "10.4.4.4");
    EXPECT_EQ(Port, "9301");
}

struct PortTextCase {
    const char* typed;
    int port;
};

TEST_F(ChooserTest, APortThatIsNoNumberIsZero) {
    const PortTextCase cases[] = {{"9301", 9301}, {"", 0}, {"93x", 0}, {"-5", 0}, {"70000", 0}};
    for (const auto& c : cases) {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& form) {
            auto& add = dynamic_cast<TfrmAddServer&>(form);
            add.edtAddress->SetText(" spaced ");
            add.edtPort->SetText(c.typed);
            return ui::mrOk;
        });
        std::string address;
        int port = -1;
        ASSERT_TRUE(AskNewServer(address, port));
        EXPECT_EQ(port, c.port) << c.typed;
        EXPECT_EQ(address, " spaced ");
    }
}

TEST_F(ChooserTest, CancellingAddServerChangesNothing) {
    WriteValues(rtl::HKEY_CURRENT_USER, ServerListKey, {{"lab,9400", "10.0.0.9"}});
    AddAnswer = [](TfrmAddServer& add) {
        add.edtAddress->SetText("ignored");
        return ui::mrCancel;
    };
    TShown shown;
    Choose([&](TrpcConfig& window) {
        window.btnNew->Click();
        shown = Read(window);
        return ui::mrCancel;
    });
    EXPECT_EQ(shown.Items, std::vector<std::string>{"lab, 10.0.0.9, 9400"});
    EXPECT_EQ(StoredUserList(), (std::map<std::string, std::string>{{"lab,9400", "10.0.0.9"}}));
}

TEST_F(ChooserTest, AServerThatCannotBeSavedIsNotAdded) {
    WriteValues(rtl::HKEY_CURRENT_USER, ServerListKey, {{"lab,9400", "10.0.0.9"}});
    AddAnswer = [](TfrmAddServer& add) {
        add.edtAddress->SetText("newhost");
        add.edtPort->SetText("9301");
        return ui::mrOk;
    };
    std::unique_ptr<TrpcConfig> window = rtl::CreateUnique<TrpcConfig>(nullptr);
    ui::TModalHandlerScope scope([&](ui::TCustomForm& form) {
        return AddAnswer(dynamic_cast<TfrmAddServer&>(form));
    });
    {
        TFileSizeLimit limit;
        EXPECT_THROW(window->AddNewServer(), rtl::ERegistryException);
    }
    TShown shown = Read(*window);
    EXPECT_EQ(window->ServerList().Count(), 1);
    EXPECT_EQ(shown.Items, std::vector<std::string>{"lab, 10.0.0.9, 9400"});
    EXPECT_EQ(shown.Name, "lab");
    EXPECT_EQ(StoredUserList(), (std::map<std::string, std::string>{{"lab,9400", "10.0.0.9"}}));
}

}  // namespace
}  // namespace zelt
