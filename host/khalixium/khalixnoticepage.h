#pragma once

#include "khalixpage.h"

class KNoticeWidget;

/// A plain tab in place of a page that belongs to the suite: it says what was asked of it.
class KHalixNoticePage : public KHalixAppPage
{
    Q_OBJECT

public:
    /// The type is one that the suite knows.
    KHalixNoticePage(WidgetType type, const QString &title, const QString &text, QWidget *parent);

    /// As the constructor, but an editor's type gives a KHalixQlxPage.
    static KHalixNoticePage *create(WidgetType type, const QString &title, const QString &text,
                                    QWidget *parent);

    WidgetType type() const override { return m_type; }
    QString getTitle() const override { return m_title; }
    void notifyCommand(const QString &command) override;
    /// Says which app the page was started as, and by whom.
    void setNotifyParams(const KAppContext &context) override;

    /// Adds a button that hands the address to the desktop's own application.
    void offerToOpen(const QString &label, const QUrl &url);

public slots:
    /// Pages call this by name.
    void refresh();

protected:
    void setText(const QString &text);

private:
    void showRequests();

    WidgetType m_type;
    QString m_title;
    QString m_launch;
    QStringList m_commands;
    KNoticeWidget *m_notice;
};
