#pragma once

#include <QWidget>

class KxWebViewContainer;

/// The browser of a browser page.
class KHalixBrowserWidgetBase : public QWidget
{
    Q_OBJECT

public:
    explicit KHalixBrowserWidgetBase(QWidget *parent);
    ~KHalixBrowserWidgetBase() override;

    /// Starts the browser on first use. Browsers with the same cache folder share their cookies
    /// and storage.
    void load(const QString &url, const QString &cachePath);
    /// Null before the first load().
    KxWebViewContainer *container() const { return m_container; }
    void reload();
    /// Gives the browser the keyboard.
    void activate();

    /// From now on titleChanged() reports the document's title, starting with its present one.
    void followDocumentTitle();

signals:
    /// The container is about to load its first document.
    void containerCreated(KxWebViewContainer *container);
    void titleChanged(const QString &title);

private:
    void onDocumentTitleChanged(const QString &title);
    void announceTitle();

    KxWebViewContainer *m_container = nullptr;
    QString m_documentTitle;
    bool m_followsDocumentTitle = false;
};
