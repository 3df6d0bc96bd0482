#pragma once

#include "accountservice.h"
#include "configuration.h"
#include "interfaces.h"
#include "pagestatelistener.h"

class CoreLite : public IKBexilCoreLite
{
    Q_OBJECT

public:
    CoreLite();

    QJsonObject combinedConfig(qint64 moduleGroupId) const override;
    QVariant configValue(qint64 moduleId, const QString &key,
                         const QVariant &defaultValue) const override;
    void watchModuleGroup(qint64 moduleGroupId, QObject *receiver, const char *slot) override;
    bool isCombinedConfigReady() const override;

    void openUnifyPayWindow(const QString &url, const QString &moduleName, QWidget *parent,
                            QObject *listener, const QVariantMap &args) override;
    QDialog *createFontLicenseDialog(QWidget *parent, const QString &resourceType) override;
    QObject *createJsHandler(const QString &name, QObject *jsInterface) override;

    IKBexilAccountService *accountService() override { return &m_account; }
    IBexilResourceApplier *resourceApplier(const QString &resType, QObject *jsInterface) override;
    IKBexilShellThemeStyleHelper *shellThemeStyleHelper() override { return m_themeHelper; }
    IKBexilPageStateListener *pageStateListener() override { return &m_pageStates; }

    /// A message for the rest of the suite, which in this host is the journal.
    Q_INVOKABLE void BroadcastMessage(const QString &name, const QVariantMap &data);

private:
    Configuration m_configuration{this};
    AccountService m_account;
    PageStateListener m_pageStates{this};
    IKBexilShellThemeStyleHelper *m_themeHelper;
};
