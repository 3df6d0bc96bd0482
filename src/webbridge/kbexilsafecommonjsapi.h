#pragma once

#include "kbexilcommonhttpaccess.h"
#include "mrvlite/bridge/kxcommonjsapi.h"

#include <memory>

class KBexilCommonJsApi;
class QNetworkReply;

/// A restricted JS interface: a few of the host's account and network methods, behind an address
/// check or a gate. It takes its window and its storage from the full interface that it wraps.
class KBexilSafeCommonJSAPI : public mrvlite::KxCommonJsApi
{
    Q_OBJECT

public:
    KBexilSafeCommonJSAPI(KxWebViewJsApiRunner *container, KBexilCommonJsApi *wrapped,
                          int accountGate);

    /// Only 0 lets the account methods through.
    void setAccountGate(int gate) { m_accountGate = gate; }

    QWidget *getParentWidget() override;
    mrvlite::KxCommonWebDialog *createWebDialog(QWidget *, int, int, bool, bool) override
    {
        return nullptr;
    }
    QString getLocalStoragePath() override;

signals:
    void webPageInitialed();

protected slots:
    void checkNetworkUrl(KxWebViewJSContext &context) { refuse(context); }
    void checkUserLogin(KxWebViewJSContext &context);
    void getUserInfoCookie(KxWebViewJSContext &context);
    void httpGet(KxWebViewJSContext &context);
    void httpPost(KxWebViewJSContext &context);
    void httpDelete(KxWebViewJSContext &context) { refuse(context); }
    void navigateOnNewWidget(KxWebViewJSContext &context);
    void sornOpenVipAutoLoginUrl(KxWebViewJSContext &context) { refuse(context); }
    void openBexilUnifyPayDlg(KxWebViewJSContext &context);
    void getUserLoginInfo(KxWebViewJSContext &context);
    void navigateOnNewCefWidget(KxWebViewJSContext &context) { refuse(context); }
    void registPushUIEventHandler(KxWebViewJSContext &context);
    void webLoadFinish(KxWebViewJSContext &) { emit webPageInitialed(); }

private:
    static void refuse(KxWebViewJSContext &context);
    /// Answers the call's callback when the reply ends, in the shape {"callstatus", "result"} or
    /// {"callstatus", "errormsg"}, as the common interface's requests within their limits.
    void watch(QNetworkReply *reply, const KxWebViewJSContext &context);
    /// Refuses the call when the gate is closed.
    bool passesAccountGate(KxWebViewJSContext &context) const;

    QPointer<KBexilCommonJsApi> m_wrapped;
    int m_accountGate;
    const std::shared_ptr<HttpBodyBudget> m_httpBodies = std::make_shared<HttpBodyBudget>();
};
