#pragma once

#include <QObject>

class QGuiApplication;

/// The look of the suite, a child of the application object.
class KSkin : public QObject
{
    Q_OBJECT

public:
    explicit KSkin(QGuiApplication *application);

signals:
    void skinChanged();
};
