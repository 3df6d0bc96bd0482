#pragma once

#include "khalixium/khalixpage.h"
#include "pagerequests.h"

#include <QIcon>
#include <QPointer>

#include <functional>

class KBexilHalixLoadingWidget;
class KBexilPageWebWidget;
class KHalixBexilBrowserSubPage;
class KxWebViewContainer;
class QStackedLayout;

/// The store page: the store's web application behind a loading placeholder, and the relay between
/// the host and its JS interface. The host may invoke its signals and slots by name.
class KHalixBexilPage : public KHalixAppPage
{
    Q_OBJECT

public:
    explicit KHalixBexilPage(QWidget *parent);

    WidgetType type() const override { return WidgetType::Store; }
    QString getTitle() const override { return m_title; }
    virtual bool isTemplatePage() const { return false; }

    void load() override;
    KHalixSubPage *createSubPage(KHalixSubPages *subPages) override;
    void notifyCommand(const QString &command) override;
    void setNotifyParams(const KAppContext &context) override;
    bool openFiles(const QStringList &files, const QVariantList &values, ProxyStrategy strategy,
                   KHalixSubPage *subPage, const QVariantMap &options) override;

    /// Shows the placeholder, in whatever state it is.
    void loadErrorPage();
    bool isCloseDetained() const { return m_closeDetained; }
    /// Reads afresh whether the document that asked for detention is still shown, and then
    /// calls `checked` unless the context has gone.
    void checkDocument(QObject *context, std::function<void()> checked);
    /// What the web application's document asked for ends with that document: close detention,
    /// and the replay of the held requests, which each document receives once.
    void onDocumentReplaced();

signals:
    // Relayed to the JS interface.
    void searchWords(const QString &text, const QString &appName, const QString &previewId = {});
    void bexilWidgetDetail(const QString &action, const QString &id, const QString &from,
                           const QString &appName);
    void commonBexilPageDetail(const QString &action, const QString &params);
    void appObjectClick(const QString &action, const QString &entrance, int order,
                        const QString &title);
    void doClosePage();
    void boardcastPendantChangedMessage(const QString &action, const QString &params);

    void sigLoadFailed();

public slots:
    // The browser and the placeholder
    void onCreatingApi(KxWebViewContainer *container, QObject **api);
    void onConnectingApi(QObject **api);
    void onLoadFinished(bool ok);
    void onWebLoadFinished();
    void onLoadingTimeout();
    void onRefreshPage();
    void onFaviconChange(const QList<QIcon> &icons);
    void onCefKeyEvent(Qt::KeyboardModifiers modifiers, int key, bool keyDown, bool &handled);
    void onSubPageActived();

    // Requests of the host; the latest of each kind waits while there is no web widget.
    void commonBexilPageShowDetail(const QString &action, const QString &params);
    void appShowDetail(const QString &action, const QString &entrance, int order);
    void onAvatarPendantChangedNotify(const QVariantMap &pendant);

    // Requests of the web application
    void onOpenHalixBrowser(const QString &url);
    void onJsCloseBexilPage();
    void onCloseDetainStatusChange(bool detain);
    void onRegPushUIEventHandler() {}

    // The configured title
    void initZdqcomb();
    void updateZdqcombConfig();
    void onZdqConfigNotify(qint64 revision, qint64 group);

private:
    void createPlaceholder();
    void createWebWidget();
    void replayPendingRequests();
    KxWebViewContainer *container() const;
    void doParseNotifyParam(const RequestMap &map);
    void commandAppShowDetail(const KAppContext &context);

    struct PendingDetail
    {
        QString action;
        QString params;
    };
    struct PendingAppClick
    {
        QString action;
        QString entrance;
        int order = 0;
    };

    QString m_title;
    QStackedLayout *m_layout = nullptr;
    KBexilHalixLoadingWidget *m_placeholder = nullptr;
    KBexilPageWebWidget *m_webWidget = nullptr;
    QPointer<KHalixBexilBrowserSubPage> m_subPage;
    PendingDetail m_pendingDetail;
    PendingAppClick m_pendingAppClick;
    /// The current document has received the pending requests.
    bool m_pendingReplayed = false;
    bool m_closeDetained = false;
    /// The placeholder has failed; the web application is not shown until a retry.
    bool m_timedOut = false;
    qint64 m_creationTime;
};

class KHalixBexilTemplatePage : public KHalixBexilPage
{
    Q_OBJECT

public:
    using KHalixBexilPage::KHalixBexilPage;

    WidgetType type() const override { return WidgetType::Template; }
    QString getTitle() const override { return tr("BexilPageTemplate"); }
    bool isTemplatePage() const override { return true; }
};
