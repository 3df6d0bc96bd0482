#pragma once

#include "downloadrequest.h"

#include <QObject>
#include <QVector>

#include <functional>

/// The template requests of one page that wait for their answer, with two rules. GUI thread only.
///
/// Turns: the bridge performs the calls of one turn of the page's loop together, from one event.
/// An answered request stays until control is back in the event loop, so that an alike request of
/// the same turn, such as a second click, takes its answer instead of being answered again.
///
/// Order: the requests for one resource act in the order in which they came. What a request is to
/// do once its checks are done runs when every earlier request for the resource has been answered
/// or cancelled, so that the later request's task is the one that stays.
class PendingTemplates
{
public:
    /// Receives the task's id, which is empty when none was started.
    using Answer = std::function<void(const QString &taskId)>;

    /// Lists the request and returns its serial. It is 0 when an alike request is pending or was
    /// answered in this turn: `answer` then gets that one's answer, perhaps at once.
    int add(const TemplateRequest &request, const Answer &answer);
    /// Whether the request of this serial is neither answered nor cancelled.
    bool isPending(int serial) const;
    /// Answers the request and every alike one that joined it; nothing when it is not pending.
    void answer(int serial, const QString &taskId);
    /// Answers "-1" to the pending requests for the resource, which then go no further.
    void cancel(const QString &resourceId);
    /// Runs `act` for the pending request of this serial now, or once every earlier request for
    /// its resource has been answered or cancelled; never when the request is no longer pending.
    /// `act` may answer the request, or leave it pending and call this again.
    void actInTurn(int serial, const std::function<void()> &act);

private:
    struct Pending
    {
        int serial = 0;
        TemplateRequest request;
        QVector<Answer> answers;
        bool isAnswered = false;
        QString taskId;
        /// What the request does once its turn comes.
        std::function<void()> act;
    };

    /// Whether a request for the same resource that came before this one is still pending.
    bool waitsForEarlier(const Pending &pending) const;
    /// Runs what the oldest pending request for the resource waits to do, if it waits.
    void actForOldest(const QString &resourceId);
    void forgetAtTheEndOfTheTurn(int serial);

    /// Oldest first.
    QVector<Pending> m_requests;
    int m_lastSerial = 0;
    /// For the calls queued to the event loop, which end with this object.
    QObject m_turns;
};
