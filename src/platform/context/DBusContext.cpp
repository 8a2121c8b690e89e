// The shared context on the session bus: the manager's object and the participants' objects.
#include "platform/context/DBusContext.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QStringList>

#include <atomic>
#include <map>

#include "platform/rtl/ScopeExit.h"

namespace rtl {

namespace {

// Sent with each refusal that comes from an exception. The participant's side reads only the
// message text, not this name.
constexpr const char* ErrorName = "org.ostrel.ContextManager.Error";

QString Q(const std::string& S) { return QString::fromUtf8(S.data(), static_cast<int>(S.size())); }
std::string S(const QString& Q) { return Q.toUtf8().toStdString(); }

// A collection crosses the bus as two string lists, names and values, paired by position. Both
// functions must therefore walk the items in the same order.
QStringList Names(const TContextItemCollection& Items) {
    QStringList names;
    for (int i = 0; i < Items.Count(); ++i) names << Q(Items.Name(i));
    return names;
}

QStringList Values(const TContextItemCollection& Items) {
    QStringList values;
    for (int i = 0; i < Items.Count(); ++i) values << Q(Items.Value(i));
    return values;
}

// Names {"a", "b"} with values {"1"} give a = "1" and b = "". Surplus values are ignored, and for
// names that differ only in case the last value stays.
TContextItemCollection Items(const QVariant& NameList, const QVariant& ValueList) {
    const QStringList names = NameList.toStringList();
    const QStringList values = ValueList.toStringList();
    TContextItemCollection items;
    for (int i = 0; i < names.size(); ++i) items.SetValue(S(names[i]), i < values.size() ? S(values[i]) : std::string());
    return items;
}

QStringList Texts(const std::vector<std::string>& List) {
    QStringList texts;
    for (const std::string& t : List) texts << Q(t);
    return texts;
}

// The application object is tested first, so the bus is not touched before one exists.
bool BusReachable() { return QCoreApplication::instance() && QDBusConnection::sessionBus().isConnected(); }

}  // namespace

// ---- The manager's side

namespace {

// A participant in another program (or this one), reached at its own object on the bus.
class TRemoteLink : public IContextParticipantLink {
public:
    // Owner is the bus name the Join call came from. It serves both as the address for calls back
    // and as the proof of who may use the participant's id.
    TRemoteLink(QString Owner, QString Path, std::string Name) : FOwner(std::move(Owner)), FPath(std::move(Path)), FName(std::move(Name)) {}
    const QString& Owner() const { return FOwner; }

    // Asks without blocking, so the manager can go on serving other calls while a participant
    // thinks. Answer runs later from the event loop, with the participant's reason or with a text
    // made here when the call fails or times out.
    void Pending(const TContextItemCollection& Items, std::function<void(const std::string&)> Answer) override {
        QDBusMessage call = QDBusMessage::createMethodCall(FOwner, FPath, ContextParticipantInterface, "Pending");
        call << Names(Items) << Values(Items);
        // A participant that has ended must not be started by the bus just to be asked.
        call.setAutoStartService(false);
        auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, SurveyAnswerTimeout));
        // Copied because the link may be destroyed, when its program leaves, before the reply
        // arrives; the handler must not use this.
        const std::string name = FName;
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [Answer, name](QDBusPendingCallWatcher* w) {
            QDBusPendingReply<QString> reply = *w;
            // silence is no consent: a participant that cannot answer objects
            Answer(reply.isError() ? name + " did not answer the proposed change." : S(reply.value()));
            // The watcher has no parent and is still emitting its signal here, so it is deleted
            // later from the event loop.
            w->deleteLater();
        });
    }
    void Committed() override { Tell("Committed"); }
    void Canceled() override { Tell("Canceled"); }

private:
    // Sends and does not wait: a slow or vanished participant cannot hold up the manager, and a
    // failure goes unnoticed.
    void Tell(const char* Member) {
        QDBusMessage call = QDBusMessage::createMethodCall(FOwner, FPath, ContextParticipantInterface, Member);
        call.setAutoStartService(false);
        QDBusConnection::sessionBus().send(call);
    }
    QString FOwner;
    QString FPath;
    std::string FName;
};

// Only describes the interface to callers that inspect it; the calls themselves are sorted out by
// name in Dispatch. A change to a method there has to be repeated here by hand.
const char* ManagerIntrospection =
    "<interface name=\"org.ostrel.ContextManager\">"
    "<method name=\"Join\"><arg direction=\"in\" type=\"s\"/><arg direction=\"in\" type=\"b\"/>"
    "<arg direction=\"in\" type=\"s\"/><arg direction=\"in\" type=\"s\"/><arg direction=\"out\" type=\"i\"/></method>"
    "<method name=\"Leave\"><arg direction=\"in\" type=\"i\"/></method>"
    "<method name=\"Suspend\"><arg direction=\"in\" type=\"i\"/></method>"
    "<method name=\"Resume\"><arg direction=\"in\" type=\"i\"/></method>"
    "<method name=\"State\"><arg direction=\"in\" type=\"i\"/><arg direction=\"out\" type=\"i\"/></method>"
    "<method name=\"Filter\"><arg direction=\"in\" type=\"i\"/><arg direction=\"out\" type=\"s\"/></method>"
    "<method name=\"SetFilter\"><arg direction=\"in\" type=\"i\"/><arg direction=\"in\" type=\"s\"/></method>"
    "<method name=\"GetContext\"><arg direction=\"out\" type=\"as\"/><arg direction=\"out\" type=\"as\"/></method>"
    "<method name=\"StartChange\"><arg direction=\"in\" type=\"i\"/></method>"
    "<method name=\"EndChange\"><arg direction=\"in\" type=\"i\"/><arg direction=\"in\" type=\"b\"/>"
    "<arg direction=\"in\" type=\"as\"/><arg direction=\"in\" type=\"as\"/>"
    "<arg direction=\"out\" type=\"i\"/><arg direction=\"out\" type=\"as\"/></method>"
    "<method name=\"Decide\"><arg direction=\"in\" type=\"i\"/><arg direction=\"in\" type=\"i\"/>"
    "<arg direction=\"out\" type=\"i\"/></method>"
    "</interface>";

}  // namespace

struct TContextManagerService::Impl : public QDBusVirtualObject {
    explicit Impl(TContextManager& Manager) : FManager(Manager) {}

    QString introspect(const QString&) const override { return ManagerIntrospection; }

    // Turns an Exception from Dispatch into an error reply, so a refused call reaches the caller
    // as a message and does not unwind through Qt. False means that the message is for another
    // interface and was not handled.
    bool handleMessage(const QDBusMessage& Message, const QDBusConnection& Connection) override {
        if (Message.interface() != ContextManagerInterface) return false;
        try {
            Dispatch(Message, Connection);
        } catch (const Exception& e) {
            Connection.send(Message.createErrorReply(ErrorName, Q(e.Message())));
        }
        return true;
    }

    // The participant of the call, which only the program that joined it may act for.
    int Own(const QDBusMessage& Message) {
        // A missing argument reads as 0 and then has to pass the same lookup as any other id.
        const int id = Message.arguments().value(0).toInt();
        auto found = FLinks.find(id);
        if (found == FLinks.end() || found->second->Owner() != Message.service())
            throw EContextManagerError("Not a participant of this program");
        return id;
    }

    void Dispatch(const QDBusMessage& Message, const QDBusConnection& Connection) {
        const QString member = Message.member();
        const QList<QVariant> args = Message.arguments();
        auto reply = [&](const QList<QVariant>& Values) { Connection.send(Message.createReply(Values)); };
        if (member == "Join") {
            // The arguments are the name, the survey flag, the filter and the object path. The
            // link must exist before Join because the manager receives a plain pointer to it; if
            // Join raises, the link is destroyed here and nothing is recorded.
            auto link = std::make_unique<TRemoteLink>(Message.service(), args.value(3).toString(), S(args.value(0).toString()));
            const int id = FManager.Join(S(args.value(0).toString()), args.value(1).toBool(), S(args.value(2).toString()), link.get());
            FLinks[id] = std::move(link);
            // Makes Gone run when the program drops off the bus without calling Leave.
            FWatcher.addWatchedService(Message.service());
            reply({id});
        } else if (member == "Leave") {
            const int id = Own(Message);
            // The manager lets go of the participant first, since erasing the entry destroys the
            // link it was given.
            FManager.Leave(id);
            FLinks.erase(id);
            reply({});
        } else if (member == "Suspend") {
            FManager.Suspend(Own(Message));
            reply({});
        } else if (member == "Resume") {
            FManager.Resume(Own(Message));
            reply({});
        } else if (member == "State") {
            reply({FManager.State(Own(Message))});
        } else if (member == "Filter") {
            reply({Q(FManager.Filter(Own(Message)))});
        } else if (member == "SetFilter") {
            FManager.SetFilter(Own(Message), S(args.value(1).toString()));
            reply({});
        } else if (member == "GetContext") {
            const TContextItemCollection items = FManager.CurrentContext();
            reply({Names(items), Values(items)});
        } else if (member == "StartChange") {
            FManager.StartChange(Own(Message));
            reply({});
        } else if (member == "EndChange") {
            // The id is checked before the reply is delayed, so a caller that does not own it gets
            // its error at once.
            const int id = Own(Message);
            // answered once the survey of the others has ended
            Message.setDelayedReply(true);
            // A copy, because the reply is built from it in a callback that may run after this
            // function has returned.
            QDBusMessage pending = Message;
            FManager.EndChange(id, args.value(1).toBool(), Items(args.value(2), args.value(3)),
                               [pending](int Response, const std::vector<std::string>& Reasons) {
                                   // A Response of 0 tells the participant that there are
                                   // objections to decide on; it then comes back with Decide.
                                   QDBusConnection::sessionBus().send(pending.createReply({Response, Texts(Reasons)}));
                               });
        } else if (member == "Decide") {
            reply({FManager.Decide(Own(Message), args.value(1).toInt())});
        } else {
            Connection.send(Message.createErrorReply(QDBusError::UnknownMethod, member));
        }
    }

    // One program may have joined several times, so the whole map is searched and each of its
    // participants leaves. erase returns the next iterator, which keeps the loop valid.
    void Gone(const QString& Owner) {
        for (auto it = FLinks.begin(); it != FLinks.end();) {
            if (it->second->Owner() == Owner) {
                FManager.Leave(it->first);
                it = FLinks.erase(it);
            } else {
                ++it;
            }
        }
        FWatcher.removeWatchedService(Owner);
    }

    // Held by reference: the manager has to outlive the service.
    TContextManager& FManager;
    // Owns the links by participant id; its size is what ParticipantCount reports.
    std::map<int, std::unique_ptr<TRemoteLink>> FLinks;
    QDBusServiceWatcher FWatcher;
};

TContextManagerService::TContextManagerService(TContextManager& Manager) : F(std::make_unique<Impl>(Manager)) {}

TContextManagerService::~TContextManagerService() {
    if (BusReachable()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(ContextManagerPath);
        bus.unregisterService(ContextManagerService);
    }
}

// The object is registered before the service name, so a call sent as soon as the name appears
// already finds it. The name is refused when another program holds it; the object is then
// withdrawn and the result is false.
bool TContextManagerService::Register() {
    if (!BusReachable()) return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    F->FWatcher.setConnection(bus);
    F->FWatcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    Impl* impl = F.get();
    QObject::connect(&F->FWatcher, &QDBusServiceWatcher::serviceUnregistered, [impl](const QString& Owner) { impl->Gone(Owner); });
    if (!bus.registerVirtualObject(ContextManagerPath, F.get())) return false;
    if (!bus.registerService(ContextManagerService)) {
        bus.unregisterObject(ContextManagerPath);
        return false;
    }
    return true;
}

int TContextManagerService::ParticipantCount() const { return static_cast<int>(F->FLinks.size()); }

// ---- The participant's side

namespace {

// Gives each contextor of this process an object path of its own; the first one ends in "/1".
std::atomic<int> NextParticipantObject{1};

const char* ParticipantIntrospection =
    "<interface name=\"org.ostrel.ContextParticipant\">"
    "<method name=\"Pending\"><arg direction=\"in\" type=\"as\"/><arg direction=\"in\" type=\"as\"/>"
    "<arg direction=\"out\" type=\"s\"/></method>"
    "<method name=\"Committed\"/><method name=\"Canceled\"/>"
    "</interface>";

}  // namespace

// Holds the participant's state and receives the manager's calls, which it passes on to the
// owner's OnPending, OnCommitted and OnCanceled.
struct TDBusContextor::Impl : public QDBusVirtualObject {
    explicit Impl(TDBusContextor& Owner) : FOwner(Owner) {}

    QString introspect(const QString&) const override { return ParticipantIntrospection; }

    bool handleMessage(const QDBusMessage& Message, const QDBusConnection& Connection) override {
        if (Message.interface() != ContextParticipantInterface) return false;
        // only the manager surveys and tells: no other program may pose as it
        const QString manager = Connection.interface()->serviceOwner(ContextManagerService).value();
        // With no manager on the bus the owner's name is empty, and the call is refused without
        // comparing names.
        if (manager.isEmpty() || Message.service() != manager) {
            Connection.send(Message.createErrorReply(QDBusError::AccessDenied, "Only the context manager may call"));
            return true;
        }
        const QString member = Message.member();
        if (member == "Pending") {
            const QList<QVariant> args = Message.arguments();
            const TContextItemCollection items = Items(args.value(0), args.value(1));
            // SetSurveyResponse counts only while this flag is set. The reason is cleared as well,
            // so an objection to an earlier change is not sent again.
            FSurveyed = true;
            FReason.clear();
            try {
                if (FOwner.OnPending) FOwner.OnPending(items);
            } catch (const Exception& e) {
                // A handler that fails counts as an objection, with the exception's text as the
                // reason unless the handler had already given one.
                if (FReason.empty()) FReason = e.Message();
            }
            FSurveyed = false;
            // An empty text means that this participant does not object.
            Connection.send(Message.createReply(Q(FReason)));
        } else if (member == "Committed") {
            // Replied before the handler runs, so the reply does not depend on how long the
            // handler takes or whether it raises.
            Connection.send(Message.createReply());
            if (FOwner.OnCommitted) FOwner.OnCommitted();
        } else if (member == "Canceled") {
            Connection.send(Message.createReply());
            if (FOwner.OnCanceled) FOwner.OnCanceled();
        } else {
            Connection.send(Message.createErrorReply(QDBusError::UnknownMethod, member));
        }
        return true;
    }

    // The single way to the manager: an unreachable bus and an error reply both become
    // EContextManagerError, so callers have one exception to handle.
    QDBusMessage Call(const char* Member, const QList<QVariant>& Args, QDBus::CallMode Mode = QDBus::Block) const {
        if (!BusReachable()) throw EContextManagerError("The session bus cannot be reached");
        QDBusMessage call = QDBusMessage::createMethodCall(ContextManagerService, ContextManagerPath,
                                                           ContextManagerInterface, Member);
        call.setArguments(Args);
        // the change's survey may take the others as long as they need to answer
        const int timeout = Mode == QDBus::BlockWithGui ? 2 * SurveyAnswerTimeout : -1;
        // A timeout of -1 is Qt's default. BlockWithGui keeps the event loop running during the
        // wait, so this process can still answer calls and redraw.
        QDBusMessage answer = QDBusConnection::sessionBus().call(call, Mode, timeout);
        if (answer.type() == QDBusMessage::ErrorMessage) throw EContextManagerError(S(answer.errorMessage()));
        return answer;
    }

    // Gives the id for a call or raises before anything is sent; 0 stands for not joined.
    int Joined() const {
        if (!FParticipant) throw EContextManagerError("The application has not joined the context");
        return FParticipant;
    }

    TDBusContextor& FOwner;
    QString FPath;
    int FParticipant = 0;
    // Items set by SetContext wait here until the one-argument EndContextChange sends them.
    TContextItemCollection FProposed;
    bool FSurveyed = false;
    std::string FReason;
};

TDBusContextor::TDBusContextor() : F(std::make_unique<Impl>(*this)) {}

TDBusContextor::~TDBusContextor() {
    // Without an id there is nothing to undo, since Run withdraws its object when joining fails.
    if (!F->FParticipant || !BusReachable()) return;
    try {
        F->Call("Leave", {F->FParticipant});
    } catch (const Exception&) {
        // the manager is gone: nothing left to leave
    }
    // Withdrawn after Leave, so the manager can reach the object for as long as it counts this
    // participant.
    QDBusConnection::sessionBus().unregisterObject(F->FPath);
}

// The object is registered before Join, as the manager needs a path at which it can call back.
// When Join raises, the id stays 0 and the object is withdrawn, so Run may be called again and
// then uses a new path. The passcode is not used.
void TDBusContextor::Run(const std::string& ApplicationName, const std::string&, bool Survey,
                         const std::string& NotificationFilter) {
    if (F->FParticipant) throw EContextManagerError("The application has joined the context already");
    if (!BusReachable()) throw EContextManagerError("The session bus cannot be reached");
    F->FPath = QString("/org/ostrel/ContextParticipant/%1").arg(NextParticipantObject++);
    if (!QDBusConnection::sessionBus().registerVirtualObject(F->FPath, F.get()))
        throw EContextManagerError("The participant cannot be reached on the session bus");
    rtl::TScopeExit unregister([this] { QDBusConnection::sessionBus().unregisterObject(F->FPath); });
    // the bus starts the manager program on this first call when none runs
    F->FParticipant = F->Call("Join", {Q(ApplicationName), Survey, Q(NotificationFilter), F->FPath})
                          .arguments().value(0).toInt();
    // Joining has worked, so the object stays registered until the destructor removes it.
    unregister.Release();
}

TContextItemCollection TDBusContextor::CurrentContext() const {
    // Called only for its exception: GetContext itself takes no id.
    F->Joined();
    const QList<QVariant> args = F->Call("GetContext", {}).arguments();
    return Items(args.value(0), args.value(1));
}

void TDBusContextor::StartContextChange() { F->Call("StartChange", {F->Joined()}); }

// Nothing goes over the bus here; the items travel with the call that ends the change.
void TDBusContextor::SetContext(const TContextItemCollection& Items) { F->FProposed = Items; }

// The answer is dropped, so a caller that needs to know whether the change was applied has to use
// the form with two arguments.
void TDBusContextor::EndContextChange(bool Commit) { EndContextChange(Commit, F->FProposed); }

// Before joining it answers without the bus and does not raise; afterwards the manager is asked
// each time, and a lost link raises.
int TDBusContextor::State() const {
    if (!F->FParticipant) return csNotRunning;
    return F->Call("State", {F->FParticipant}).arguments().value(0).toInt();
}

std::string TDBusContextor::NotificationFilter() const {
    return S(F->Call("Filter", {F->Joined()}).arguments().value(0).toString());
}

void TDBusContextor::SetNotificationFilter(const std::string& Value) { F->Call("SetFilter", {F->Joined(), Q(Value)}); }

void TDBusContextor::Suspend() { F->Call("Suspend", {F->Joined()}); }

void TDBusContextor::Resume() { F->Call("Resume", {F->Joined()}); }

// Ends the change in up to two calls. A response of 1 (urCommit) is returned as it is; a response
// of 0 comes with reasons, the user decides, say 2 (urCancel), and Decide sends that to the
// manager, whose answer is the result.
int TDBusContextor::EndContextChange(bool Propagate, const TContextItemCollection& Items) {
    // surveyed participants of this program answer while the call waits
    const QList<QVariant> answer =
        F->Call("EndChange", {F->Joined(), Propagate, Names(Items), Values(Items)}, QDBus::BlockWithGui).arguments();
    const int response = answer.value(0).toInt();
    if (response != 0) return response;
    std::vector<std::string> reasons;
    for (const QString& reason : answer.value(1).toStringList()) reasons.push_back(S(reason));
    // The id was already checked by Joined in the first call. The manager's answer is returned,
    // not the user's choice.
    return F->Call("Decide", {F->FParticipant, DecideOnSurvey(reasons)}, QDBus::BlockWithGui).arguments().value(0).toInt();
}

void TDBusContextor::SetSurveyResponse(const std::string& Reason) {
    // A reason given outside a survey is ignored.
    if (F->FSurveyed) F->FReason = Reason;
}

std::unique_ptr<IContextor> NewDBusContextor() { return std::make_unique<TDBusContextor>(); }

// The same class as above, seen through the narrower interface; both functions have the form the
// factory setters take.
std::unique_ptr<IContextManager> NewDBusContextManager() { return std::make_unique<TDBusContextor>(); }

}  // namespace rtl
