// The web view on Qt WebEngine. Every view has a profile of its own that keeps nothing on disk,
// whose request guard blocks whatever is not of the allowed origin, and which cancels downloads.
// A navigation the page starts itself (a link, a form, a refresh) is refused where the engine
// asks and done again through Navigate, so that OnBeforeNavigate runs outside the engine's call
// and may read the page before it goes.
#include "platform/web/WebView.h"

#include <unistd.h>

#include <mutex>

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include "platform/ui/QtBridge.h"

namespace ui {

namespace {

constexpr int ScriptTryMs = 1000;
constexpr int ScriptTries = 10;
// How often, and how long, a page the engine gave up on without an error is asked whether it came.
constexpr int ArrivalCheckMs = 100;
constexpr int ArrivalChecks = 600;

// The engine refuses to start its sandboxed helpers for the superuser (as the build machines run);
// there, and only there, the sandbox is switched off before the engine first starts.
void PrepareEngine() {
    static const bool done = [] {
        if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        return true;
    }();
    (void)done;
}

bool IsAboutPage(const QUrl& Url) { return Url.scheme() == QLatin1String("about"); }

QString OriginOf(const QUrl& Url) {
    if (!Url.isValid() || Url.host().isEmpty()) return {};
    const QString scheme = Url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
    return scheme + QStringLiteral("://") + Url.host().toLower() + QLatin1Char(':') +
           QString::number(Url.port(scheme == QLatin1String("https") ? 443 : 80));
}

// Blocks every request outside the allowed origin: the page's images, style sheets and frames too.
class TOriginGuard : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void SetOrigin(const QString& Origin) {
        std::lock_guard lock(FMutex);
        FOrigin = Origin;
    }
    bool Allowed(const QUrl& Url) const {
        if (IsAboutPage(Url)) return true;
        std::lock_guard lock(FMutex);
        return !FOrigin.isEmpty() && OriginOf(Url) == FOrigin;
    }
    void interceptRequest(QWebEngineUrlRequestInfo& Info) override {
        if (!Allowed(Info.requestUrl())) Info.block(true);
    }

private:
    mutable std::mutex FMutex;
    QString FOrigin;
};

}  // namespace

// Shared with the engine's objects, which may outlive the control by a turn of the event loop.
struct TWebViewState {
    TWebView* Control = nullptr;  // nullptr once the control is gone
    QPointer<QWebEngineView> View;
    QWebEnginePage* Page = nullptr;
    TOriginGuard* Guard = nullptr;
    bool Loading = false;
    bool Expecting = false;   // the next main-frame request is the one Load asked for
    int Generation = 0;       // of the load under way: a later one ends the checks of an earlier
};

namespace {

class TGuardedPage : public QWebEnginePage {
public:
    TGuardedPage(QWebEngineProfile* Profile, TOriginGuard* Guard, std::shared_ptr<TWebViewState> State)
        : QWebEnginePage(Profile, nullptr), FGuard(Guard), FState(std::move(State)) {}

protected:
    bool acceptNavigationRequest(const QUrl& Url, NavigationType Type, bool IsMainFrame) override {
        if (!FGuard->Allowed(Url) || !FState->Control) return false;
        if (!IsMainFrame || Type == NavigationTypeRedirect) return true;
        if (FState->Expecting) {
            FState->Expecting = false;
            return true;
        }
        // the page wants to go elsewhere: that goes through Navigate, once the engine is back
        const std::string url = FromQ(Url.toString());
        QTimer::singleShot(0, this, [state = FState, url] {
            if (TWebView* control = state->Control) Guarded(control, [&] { control->Navigate(url); });
        });
        return false;
    }
    // no pop-up windows
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    // the page's messages are not the program's
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

private:
    TOriginGuard* FGuard;
    std::shared_ptr<TWebViewState> FState;
};

// The view owns its page and profile. Both go after the view is gone (the view's own end still
// reads its page), the page first, as the engine needs.
class TPageView : public QWebEngineView {
public:
    TPageView(QWidget* Parent, QWebEngineProfile* Profile, QWebEnginePage* Page)
        : QWebEngineView(Parent), FProfile(Profile), FPage(Page) {
        setPage(Page);
    }
    ~TPageView() override {
        FPage->deleteLater();
        FProfile->deleteLater();
    }

private:
    QWebEngineProfile* FProfile;
    QWebEnginePage* FPage;
};

const char* const WalkScript = R"JS(
(function () {
  var out = [];
  var all = document.querySelectorAll('input, select, option, textarea, meta');
  for (var i = 0; i < all.length; i++) {
    var e = all[i], o = {tag: e.tagName.toUpperCase(), type: '', name: '', value: '', text: '', checked: false};
    if (o.tag === 'INPUT') { o.type = (e.type || '').toLowerCase(); o.name = e.name; o.value = e.value; o.checked = !!e.checked; }
    else if (o.tag === 'SELECT') { o.type = e.type; o.name = e.name; }
    else if (o.tag === 'OPTION') { o.value = e.hasAttribute('value') ? e.getAttribute('value') : ''; o.text = e.text; o.checked = !!e.selected; }
    else if (o.tag === 'TEXTAREA') { o.name = e.name; o.value = e.value; }
    else if (o.tag === 'META') { o.name = e.getAttribute('name') || ''; o.value = e.getAttribute('content') || ''; }
    out.push(o);
  }
  return JSON.stringify(out);
})()
)JS";

// The values go in as a JSON literal, so nothing in them is read as script.
const char* const SetScriptHead = R"JS(
(function (values) {
  var all = document.querySelectorAll('input, select, option, textarea, meta');
  if (all.length !== values.length) return 'changed';
  for (var i = 0; i < all.length; i++) {
    var e = all[i], v = values[i];
    if (e.tagName.toUpperCase() !== v.tag) return 'changed';
    if (v.tag === 'INPUT') {
      var type = (e.type || '').toLowerCase();
      if (type === 'checkbox' || type === 'radio') e.checked = v.checked;
      else if (type !== 'file') e.value = v.value;
    } else if (v.tag === 'OPTION') e.selected = v.checked;
    else if (v.tag === 'TEXTAREA') e.value = v.value;
  }
  return 'ok';
})
)JS";

}  // namespace

TWebView::TWebView(TComponent* AOwner) : TWinControl(AOwner), FState(std::make_shared<TWebViewState>()) {
    FState->Control = this;
    SetTabStop(true);
}

TWebView::~TWebView() {
    FState->Control = nullptr;
    // the view may go later than the control: the waiting page has no one to tell
    if (FState->Page) FState->Page->disconnect();
}

QWidget* TWebView::CreateView(QWidget* ParentWidget) {
    PrepareEngine();
    // a profile of its own, kept in memory only
    auto* profile = new QWebEngineProfile();
    auto* guard = new TOriginGuard(profile);
    guard->SetOrigin(ToQ(FOrigin));
    profile->setUrlRequestInterceptor(guard);
    QObject::connect(profile, &QWebEngineProfile::downloadRequested, profile,
                     [](QWebEngineDownloadRequest* Download) { Download->cancel(); });
    QWebEngineSettings* settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    auto* page = new TGuardedPage(profile, guard, FState);
    auto* view = new TPageView(ParentWidget, profile, page);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    FState->View = view;
    FState->Page = page;
    FState->Guard = guard;
    std::weak_ptr<TWebViewState> state = FState;
    // a navigation that was refused or stopped leaves the shown page as it was
    QObject::connect(page, &QWebEnginePage::loadingChanged, view, [state](const QWebEngineLoadingInfo& Info) {
        auto s = state.lock();
        if (!s || !s->Control) return;
        switch (Info.status()) {
            case QWebEngineLoadingInfo::LoadStartedStatus: s->Loading = true; break;
            case QWebEngineLoadingInfo::LoadSucceededStatus: s->Control->ArriveLater(true); break;
            case QWebEngineLoadingInfo::LoadFailedStatus:
                // On a busy machine the engine now and then gives up on a page with no error while
                // the page is still coming in, and says nothing more once it has come.
                if (Info.errorDomain() == QWebEngineLoadingInfo::NoErrorDomain)
                    Guarded(s->Control, [&] { s->Control->CheckArrival(); });
                else
                    s->Control->ArriveLater(false);
                break;
            case QWebEngineLoadingInfo::LoadStoppedStatus: s->Loading = false; s->Expecting = false; break;
        }
    });
    return view;
}

void TWebView::DestroyView() {
    if (FState->Page) FState->Page->disconnect();
    FState->View = nullptr;
    FState->Page = nullptr;
    FState->Guard = nullptr;
    FHasDocument = false;
    FState->Loading = false;
    FState->Expecting = false;
    ++FState->Generation;
    TWinControl::DestroyView();
}

void TWebView::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_TAB && (Shift & ssCtrl) && !(Shift & ssAlt)) {
        if (TWinControl* form = GetParentForm(this)) form->SelectNext(this, !(Shift & ssShift), true);
        Key = 0;
        return;
    }
    TWinControl::KeyDown(Key, Shift);
}

void TWebView::SetAllowedOrigin(const std::string& URL) {
    FOrigin = FromQ(OriginOf(QUrl(ToQ(URL))));
    if (FState->Guard) FState->Guard->SetOrigin(ToQ(FOrigin));
}

bool TWebView::Allowed(const std::string& URL) const {
    const QUrl url(ToQ(URL));
    return IsAboutPage(url) || (!FOrigin.empty() && OriginOf(url) == ToQ(FOrigin));
}

bool TWebView::Busy() const { return FState->Loading; }

void TWebView::Navigate(const std::string& URL) {
    EnsureView();
    if (!Allowed(URL)) return;
    bool cancel = false;
    if (OnBeforeNavigate) OnBeforeNavigate(this, URL, cancel);
    if (cancel) return;
    Load(URL);
}

void TWebView::Load(const std::string& URL) {
    if (!FState->Page) return;
    FPending = URL;
    ++FState->Generation;
    FState->Expecting = true;
    FState->Loading = true;
    FState->Page->load(QUrl(ToQ(URL)));
}

// Asks the page itself, until it is complete, whether it came: an error page is no arrival.
// The engine may drop a request now and then, so each check asks afresh.
void TWebView::CheckArrival() {
    if (!FState->Page) return;
    auto checks = std::make_shared<int>(0);
    auto* timer = new QTimer(FState->Page);
    timer->setInterval(ArrivalCheckMs);
    std::weak_ptr<TWebViewState> state = FState;
    const int generation = FState->Generation;
    QObject::connect(timer, &QTimer::timeout, timer, [state, generation, checks, timer] {
        auto s = state.lock();
        if (!s || !s->Control || !s->Page || s->Generation != generation || !s->Loading) {
            timer->deleteLater();
            return;
        }
        if (++*checks > ArrivalChecks) {
            timer->deleteLater();
            Guarded(s->Control, [&] { s->Control->Arrived(false); });
            return;
        }
        s->Page->runJavaScript("document.readyState + ' ' + location.protocol", QWebEngineScript::ApplicationWorld,
                               [state, generation](const QVariant& Result) {
                                   auto now = state.lock();
                                   if (!now || !now->Control || now->Generation != generation || !now->Loading) return;
                                   const QString answer = Result.toString();
                                   if (!answer.startsWith(QLatin1String("complete "))) return;
                                   const bool page = !answer.endsWith(QLatin1String(" chrome-error:"));
                                   now->Control->ArriveLater(page);
                               });
    });
    timer->start();
}

// The page is told of its arrival once the engine is back from saying so: what it then does (read
// the page, put values back) waits on answers the engine gives only outside its own call.
void TWebView::ArriveLater(bool Ok) {
    if (!FState->Page) return;
    std::weak_ptr<TWebViewState> state = FState;
    const int generation = FState->Generation;
    QTimer::singleShot(0, FState->Page, [state, generation, Ok] {
        auto s = state.lock();
        if (!s || !s->Control || !s->Page || s->Generation != generation || !s->Loading) return;
        Guarded(s->Control, [&] { s->Control->Arrived(Ok); });
    });
}

void TWebView::Arrived(bool Ok) {
    FState->Loading = false;
    FState->Expecting = false;
    if (!FState->Page) return;
    FLocation = FromQ(FState->Page->url().toString());
    FHasDocument = Ok;
    if (Ok && OnDocumentComplete) OnDocumentComplete(this, FLocation);
}

bool TWebView::RunScript(const std::string& Script, std::string& Answer) {
    if (!FState->Page || !FHasDocument) return false;
    struct TWait {
        bool Done = false;
        QString Answer;
        QEventLoop* Loop = nullptr;
    };
    auto wait = std::make_shared<TWait>();
    QEventLoop loop;
    wait->Loop = &loop;
    // the engine now and then drops a request made just after it refused the page's navigation:
    // one that is not answered soon is made again (both scripts may run twice)
    for (int tried = 0; !wait->Done && tried < ScriptTries; ++tried) {
        FState->Page->runJavaScript(ToQ(Script), QWebEngineScript::ApplicationWorld, [wait](const QVariant& Result) {
            if (wait->Done) return;
            wait->Done = true;
            wait->Answer = Result.toString();
            if (wait->Loop) wait->Loop->quit();
        });
        if (wait->Done) break;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(ScriptTryMs);
        // the user's input waits with the answer: the page stays as it was read
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!FState->Page) break;
    }
    wait->Loop = nullptr;
    if (!wait->Done) return false;
    Answer = FromQ(wait->Answer);
    return true;
}

std::vector<TWebElement> TWebView::Elements() {
    std::vector<TWebElement> out;
    ReadElements(out);
    return out;
}

bool TWebView::ReadElements(std::vector<TWebElement>& Out) {
    Out.clear();
    std::string answer;
    if (!RunScript(WalkScript, answer)) return false;
    const QJsonArray list = QJsonDocument::fromJson(QByteArray::fromStdString(answer)).array();
    Out.reserve(static_cast<size_t>(list.size()));
    for (const QJsonValue& item : list) {
        const QJsonObject o = item.toObject();
        Out.push_back({.Tag = FromQ(o.value(QStringLiteral("tag")).toString()),
                       .Type = FromQ(o.value(QStringLiteral("type")).toString()),
                       .Name = FromQ(o.value(QStringLiteral("name")).toString()),
                       .Value = FromQ(o.value(QStringLiteral("value")).toString()),
                       .Text = FromQ(o.value(QStringLiteral("text")).toString()),
                       .Checked = o.value(QStringLiteral("checked")).toBool()});
    }
    return true;
}

bool TWebView::SetElements(const std::vector<TWebElement>& Values) {
    QJsonArray list;
    for (const TWebElement& e : Values)
        list.append(QJsonObject{{QStringLiteral("tag"), ToQ(e.Tag)},
                                {QStringLiteral("value"), ToQ(e.Value)},
                                {QStringLiteral("checked"), e.Checked}});
    const std::string json = FromQ(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    std::string answer;
    return RunScript(SetScriptHead + std::string("(") + json + ")", answer) && answer == "ok";
}

}  // namespace ui
