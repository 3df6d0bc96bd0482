#pragma once

#include "interfaces.h"

#include <QElapsedTimer>
#include <QHash>

/// Writes each state to the journal, with the time that its page took to reach it.
class PageStateListener : public QObject, public IKBexilPageStateListener
{
public:
    using QObject::QObject;

    void registerPage(QObject *page, PageKind kind) override;
    void reportState(QObject *page, State state, const QString &appId) override;

private:
    QHash<const QObject *, QElapsedTimer> m_ages;
};
