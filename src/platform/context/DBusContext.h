// The user's programs sharing one context manager over the session bus: the manager program
// serves the shared context (TContextManager) to participants of any program of the user, which
// the bus starts on first use.
#pragma once

#include <memory>

#include "platform/context/SharedContext.h"

namespace rtl {

inline constexpr const char* ContextManagerService = "org.ostrel.ContextManager";
inline constexpr const char* ContextManagerPath = "/org/ostrel/ContextManager";
inline constexpr const char* ContextManagerInterface = "org.ostrel.ContextManager";
inline constexpr const char* ContextParticipantInterface = "org.ostrel.ContextParticipant";
// How long the manager waits for a surveyed participant; one that does not answer objects.
inline constexpr int SurveyAnswerTimeout = 30000;

// Serves a manager on the session bus under ContextManagerService. Only the program that joined
// a participant may act for it; a program that leaves the bus leaves the context.
class TContextManagerService {
public:
    explicit TContextManagerService(TContextManager& Manager);
    ~TContextManagerService();
    // False when the bus cannot be reached or another manager holds the name.
    bool Register();
    int ParticipantCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> F;
};

// A participant that reaches the shared manager over the session bus. Every call raises
// EContextManagerError when the manager cannot be reached or refuses it.
class TDBusContextor : public IContextor {
public:
    TDBusContextor();
    ~TDBusContextor() override;

    void Run(const std::string& ApplicationName, const std::string& Passcode, bool Survey,
             const std::string& NotificationFilter) override;
    TContextItemCollection CurrentContext() const override;
    void StartContextChange() override;
    void SetContext(const TContextItemCollection& Items) override;
    void EndContextChange(bool Commit) override;
    int State() const override;
    std::string NotificationFilter() const override;
    void SetNotificationFilter(const std::string& Value) override;
    void Suspend() override;
    void Resume() override;
    int EndContextChange(bool Propagate, const TContextItemCollection& Items) override;
    void SetSurveyResponse(const std::string& Reason) override;

    struct Impl;

private:
    std::unique_ptr<Impl> F;
};

// Factories for SetContextorFactory and SetContextManagerFactory.
std::unique_ptr<IContextor> NewDBusContextor();
std::unique_ptr<IContextManager> NewDBusContextManager();

}  // namespace rtl
