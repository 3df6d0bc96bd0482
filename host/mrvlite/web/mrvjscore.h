#pragma once

#include <QJsonArray>
#include <QString>

/// Hands values to pages before their first script runs.
class MRVScriptInjector
{
public:
    /// Sets the property path `name` in the top frame of every page at or below the address
    /// `target`. `assignment` is the name, "=" and JSON text; it is read as data, never run. Values
    /// are set in the order in which they were first added.
    void addScript(const QString &name, const QString &assignment, const QString &target);

    /// Puts the added values into effect, from each browser's next load on.
    void release();

private:
    QJsonArray m_values;
};

class MRVJSCore
{
public:
    MRVScriptInjector *scriptInjector() { return &m_injector; }

private:
    MRVScriptInjector m_injector;
};

MRVJSCore *GetMRVJSCore();
