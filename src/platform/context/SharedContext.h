// The shared clinical context: its items, its participants and the change transaction with its
// survey. One manager serves every participant of a process in place (the in-process manager);
// the manager program serves the user's programs over the session bus with the same rules.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/context/ContextManager.h"

namespace rtl {

// How the manager reaches one participant.
class IContextParticipantLink {
public:
    virtual ~IContextParticipantLink() = default;
    // Surveys the participant about Items; it answers once, with its reason ("" accepts). The
    // answer may come during the call or later.
    virtual void Pending(const TContextItemCollection& Items, std::function<void(const std::string& Reason)> Answer) = 0;
    virtual void Committed() = 0;
    virtual void Canceled() = 0;
};

class TContextManager {
public:
    using TEndDone = std::function<void(int Response, const std::vector<std::string>& Reasons)>;

    // Raises EContextManagerError when another participant holds the name (names ending in "#"
    // are never taken). Link is not owned; it stays valid until Leave.
    int Join(const std::string& Name, bool Survey, const std::string& Filter, IContextParticipantLink* Link);
    // Leaving drops a change the participant began; a survey no longer waits for its answer.
    void Leave(int Participant);
    void Suspend(int Participant);
    void Resume(int Participant);
    int State(int Participant) const;
    std::string Filter(int Participant) const;
    void SetFilter(int Participant, const std::string& Filter);
    int ParticipantCount() const { return static_cast<int>(FParticipants.size()); }

    TContextItemCollection CurrentContext() const { return FContext; }

    // Raises when the participant is not participating or another change is under way.
    void StartChange(int Participant);
    // Surveys the other participants that take the items' subjects; Done gets urCommit once the
    // change is committed, urCancel when it is dropped, or 0 with the objections, when the
    // instigator's user must decide (Decide).
    void EndChange(int Participant, bool Propagate, const TContextItemCollection& Items, TEndDone Done);
    // The instigator's decision on the objections: urCommit applies the change, urCancel drops
    // it, urBreak drops it for the others and suspends the instigator. Answers the decision.
    int Decide(int Participant, int Response);

private:
    struct TParticipant {
        std::string Name;
        bool Survey = true;
        std::string Filter;
        bool Suspended = false;
        IContextParticipantLink* Link = nullptr;
    };
    struct TTransaction {
        int Instigator = 0;
        uint64_t Serial = 0;
        bool Ended = false;  // EndChange called: surveying or awaiting the decision
        TContextItemCollection Items;
        std::vector<int> Surveyed;
        std::vector<int> Waiting;
        std::vector<std::string> Reasons;
        TEndDone Done;
    };

    TParticipant& Get(int Participant);
    const TParticipant& Get(int Participant) const;
    void Answer(uint64_t Serial, int Participant, const std::string& Reason);
    void FinishSurvey();
    void Commit();
    void Cancel();
    bool Takes(int Participant, const TContextItemCollection& Items) const;

    std::map<int, TParticipant> FParticipants;
    int FNextParticipant = 1;
    int FNextInstance = 1;
    TContextItemCollection FContext;
    std::unique_ptr<TTransaction> FChange;
    uint64_t FNextSerial = 1;
};

// The manager of this process, for participants that need no other program.
TContextManager& InProcessContextManager();

// A participant of a manager in this process.
class TLocalContextor : public IContextor, private IContextParticipantLink {
public:
    explicit TLocalContextor(TContextManager& Manager = InProcessContextManager());
    ~TLocalContextor() override;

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

private:
    void Pending(const TContextItemCollection& Items, std::function<void(const std::string&)> Answer) override;
    void Committed() override;
    void Canceled() override;
    int Joined() const;

    TContextManager& FManager;
    int FParticipant = 0;
    TContextItemCollection FProposed;
    bool FSurveyed = false;
    std::string FReason;
};

}  // namespace rtl
