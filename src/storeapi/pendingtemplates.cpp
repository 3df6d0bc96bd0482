/*
 * Lists a page's template requests and gives each its answer, in order for each resource. add
 * either lists a request or joins it to an alike one; actInTurn runs its action or parks it;
 * answer and cancel end it. Answering a request also starts the parked action of the next one for
 * that resource.
 */
#include "pendingtemplates.h"

#include <algorithm>

namespace {

/// The request of this serial, or null.
template<typename Requests>
auto *findBySerial(Requests &requests, int serial)
{
    // The pointer leads into the vector, so it must not be used after a call that may add or erase
    // requests.
    const auto found = std::find_if(requests.begin(), requests.end(),
                                    [serial](const auto &each) { return each.serial == serial; });
    return found == requests.end() ? nullptr : &*found;
}

} // namespace

int PendingTemplates::add(const TemplateRequest &request, const Answer &answer)
{
    const auto alike =
        std::find_if(m_requests.begin(), m_requests.end(), [&request](const Pending &pending) {
            return areAlike(pending.request, request);
        });
    if (alike == m_requests.end()) {
        // Serials start at 1, so the 0 returned for a joined request matches no entry.
        const int serial = ++m_lastSerial;
        m_requests.append({serial, request, {answer}, false, {}, {}});
        return serial;
    }
    if (alike->isAnswered)
        answer(alike->taskId);
    else
        alike->answers.append(answer);
    return 0;
}

bool PendingTemplates::isPending(int serial) const
{
    const Pending *pending = findBySerial(m_requests, serial);
    return pending && !pending->isAnswered;
}

void PendingTemplates::answer(int serial, const QString &taskId)
{
    Pending *pending = findBySerial(m_requests, serial);
    if (!pending || pending->isAnswered)
        return;
    // Marked before the callbacks run, so a callback that answers this serial again changes
    // nothing.
    pending->isAnswered = true;
    pending->taskId = taskId;
    pending->act = {};
    const QVector<Answer> answers = std::exchange(pending->answers, {});
    // Copied, because a callback may add or cancel requests and leave `pending` dangling.
    const QString resourceId = pending->request.args.resourceId;
    forgetAtTheEndOfTheTurn(serial);
    for (const Answer &each : answers)
        each(taskId);
    actForOldest(resourceId);
}

void PendingTemplates::cancel(const QString &resourceId)
{
    QVector<Answer> answers;
    const auto cancels = [&](Pending &pending) {
        if (pending.isAnswered || pending.request.args.resourceId != resourceId)
            return false;
        answers += pending.answers;
        return true;
    };
    // Erased before the callbacks run, so an alike request made from one is listed anew. No later
    // action needs starting, since every pending request for the resource goes.
    m_requests.erase(std::remove_if(m_requests.begin(), m_requests.end(), cancels),
                     m_requests.end());
    for (const Answer &each : answers)
        each({});
}

void PendingTemplates::actInTurn(int serial, const std::function<void()> &act)
{
    Pending *pending = findBySerial(m_requests, serial);
    if (!pending || pending->isAnswered)
        return;
    if (waitsForEarlier(*pending)) {
        // If request 2 finishes its checks before request 1 of the same resource, its action waits
        // here until answer(1) reaches actForOldest.
        pending->act = act;
        return;
    }
    act();
}

bool PendingTemplates::waitsForEarlier(const Pending &pending) const
{
    const QString &resourceId = pending.request.args.resourceId;
    return std::any_of(m_requests.begin(), m_requests.end(), [&](const Pending &each) {
        return each.serial < pending.serial && !each.isAnswered
               && each.request.args.resourceId == resourceId;
    });
}

void PendingTemplates::actForOldest(const QString &resourceId)
{
    const auto oldest =
        std::find_if(m_requests.begin(), m_requests.end(), [&](const Pending &each) {
            return !each.isAnswered && each.request.args.resourceId == resourceId;
        });
    // Moved out before it runs, because the action may answer its request, which clears `act`, or
    // park a new one.
    if (oldest != m_requests.end() && oldest->act)
        std::exchange(oldest->act, {})();
}

void PendingTemplates::forgetAtTheEndOfTheTurn(int serial)
{
    // The bridge performs the calls of one turn together, before this.
    QMetaObject::invokeMethod(
        &m_turns,
        [this, serial] {
            // Looked up again by serial, since positions may have shifted by the time the event
            // loop gets here.
            m_requests.erase(
                std::remove_if(m_requests.begin(), m_requests.end(),
                               [serial](const Pending &each) { return each.serial == serial; }),
                m_requests.end());
        },
        Qt::QueuedConnection);
}
