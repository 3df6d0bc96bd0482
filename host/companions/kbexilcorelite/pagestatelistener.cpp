#include "pagestatelistener.h"

#include "orx/journal.h"

void PageStateListener::registerPage(QObject *page, PageKind kind)
{
    orx::journal::action("registerPage", {{"kind", int(kind)}});
    m_ages[page].start();
    connect(page, &QObject::destroyed, this, [this, page] { m_ages.remove(page); });
}

void PageStateListener::reportState(QObject *page, State state, const QString &appId)
{
    if (!m_ages.contains(page))
        return;
    orx::journal::action(
        "pageState",
        {{"state", int(state)}, {"appId", appId}, {"elapsedMs", m_ages.value(page).elapsed()}});
}
