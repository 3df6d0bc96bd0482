#pragma once

#include "khalixpluginwidget.h"

#include <QVariantMap>

class KAppContext;
class KHalixSubPage;
class KHalixSubPages;

/// A page of the central area, which owns it. It hears its commands first; when it first becomes
/// current or gets a document, it makes its sub-page, gets its tab and loads, in this order.
class KHalixPage : public KHalixPluginWidget
{
    Q_OBJECT

public:
    enum class ProxyStrategy { InThisProcess = 2 };

    explicit KHalixPage(QWidget *parent);

    virtual QString getTitle() const = 0;
    /// Builds the page's content.
    virtual void load() {}
    virtual KHalixSubPage *createSubPage(KHalixSubPages *subPages);

    virtual void notifyCommand(const QString & /*command*/) {}
    virtual void setNotifyParams(const KAppContext & /*context*/) {}
    /// The page has become the current one.
    virtual void pageActivated();

    virtual bool openFiles(const QStringList &files, const QVariantList &values = {},
                           ProxyStrategy strategy = ProxyStrategy::InThisProcess,
                           KHalixSubPage *subPage = nullptr, const QVariantMap &options = {});
    /// Gives the page its tab, unless it has one; false when it is in no window.
    virtual bool newDocument(const QString &name = {}, const QVariantList &values = {},
                             ProxyStrategy strategy = ProxyStrategy::InThisProcess,
                             KHalixSubPage *subPage = nullptr, const QVariantMap &options = {});

    KHalixSubPages *subPages() const { return m_subPages; }
    /// Null until the page has a tab.
    KHalixSubPage *initialSubPage() const;

protected:
    /// Removes the page and its tab without asking anybody.
    void closeEvent(QCloseEvent *event) override;
    /// A KCommonEvent closes the page.
    void customEvent(QEvent *event) override;

private:
    KHalixSubPages *m_subPages;
};

/// A page that the app runner can start.
class KHalixAppPage : public KHalixPage
{
    Q_OBJECT

public:
    using KHalixPage::KHalixPage;
};
