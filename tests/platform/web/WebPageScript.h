// Test help: runs a script in the shown page of a web view, in a world of its own, and waits for
// its answer, as a user's click on a link or a typed value would act on the page.
#pragma once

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
    QEventLoop loop;
    QString answer = QStringLiteral("(no answer)");
    widget->page()->runJavaScript(ToQ(Script), QWebEngineScript::ApplicationWorld, [&](const QVariant& Result) {
        answer = Result.toString();
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return FromQ(answer);
}

}  // namespace ui::test
