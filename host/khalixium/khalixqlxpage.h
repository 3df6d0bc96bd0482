#pragma once

#include "khalixnoticepage.h"

/// Stands for the page of one of the suite's editors, and says what other pages have sent to it.
class KHalixQlxPage : public KHalixNoticePage
{
    Q_OBJECT

public:
    using KHalixNoticePage::KHalixNoticePage;

    /// That editor's oldest page in the first main window that has one; null when none has.
    static KHalixQlxPage *first(WidgetType type);

    void notifyAppcenterMsg(const QMap<QString, QString> &message);
    void showResourceTaskpane(const QString &appId);
};
