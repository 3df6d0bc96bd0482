#pragma once

#include "webbridge/kbexilcommonwebwidget.h"

class KHalixBexilPage;

/// The store page's web widget. It borrows a preloaded browser when the pool has one, and leaves
/// waiting and failure to the page's loading placeholder.
class KBexilPageWebWidget : public KBexilCommonWebWidget
{
    Q_OBJECT

public:
    KBexilPageWebWidget(KHalixBexilPage *page, QString url);
    ~KBexilPageWebWidget() override;

    void loadErrorPage() override;

signals:
    void cefKeyEvent(Qt::KeyboardModifiers modifiers, int key, bool keyDown, bool &handled);

public slots:
    void onBrowserCreated() override;
    void onKeyBoardEvent(int modifiers, int key, int type) override;

protected:
    mrvlite::KxCommonJsApi *initJsObject() override;
    QWidget *createWaitingWidget() override { return nullptr; }
    void createWebView(WebViewType type) override;
    void loadWebView() override;

private:
    bool showsReadyStore() const;
    QString answerOf(const QString &method) const;
    InjectedValues getPreProcessingData() const;
    void initInjectJsObject();

    bool m_pooled = false;
    KHalixBexilPage *m_page;
    QString m_url;
};
