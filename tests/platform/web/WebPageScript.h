// Test help: runs a script in the shown page of a web view, in a world of its own, and waits for
// its answer, as a user's click on a link or a typed value would act on the page.
#pragma once

#include <memory>
#include <string>

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "platform/ui/QtBridge.h"
#include "platform/web/WebView.h"

namespace ui::test {

inline std::string RunPageScript(TWebView* View, const std::string& Script) {
    auto* widget = qobject_cast<QWebEngineView*>(WidgetOf(View));
    if (!widget || !widget->page()) return "(no page)";
    // the answer may come after the wait gave up: it finds only what it shares
    struct TWait {
        QEventLoop Loop;
        QString Answer = QStringLiteral("(no answer)");
        bool Waiting = true;
    };
    auto wait = std::make_shared<TWait>();
    widget->page()->runJavaScript(ToQ(Script), QWebEngineScript::ApplicationWorld, [wait](const QVariant& Result) {
        wait->Answer = Result.toString();
        if (wait->Waiting) wait->Loop.quit();
    });
    QTimer::singleShot(30000, &wait->Loop, &QEventLoop::quit);
    wait->Loop.exec();
    wait->Waiting = false;
    return FromQ(wait->Answer);
}

// Starts a script in the shown page without waiting for it, as a click by the user would: what it
// sets off (a navigation and the layer's own calls) runs in the test's waits.
inline void StartPageScript(TWebView* View, const std::string& Script) {
    auto* widget = qobject_cast<QWebEngineView*>(WidgetOf(View));
    if (widget && widget->page())
        widget->page()->runJavaScript(ToQ(Script), QWebEngineScript::ApplicationWorld);
}

}  // namespace ui::test
