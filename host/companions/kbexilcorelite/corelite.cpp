#include "corelite.h"

#include "fontlicensedialog.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"
#include "orx/journal.h"
#include "paywindow.h"
#include "pictureapplier.h"

namespace {

class ShellThemeStyleHelper : public IKBexilShellThemeStyleHelper
{
public:
    using IKBexilShellThemeStyleHelper::IKBexilShellThemeStyleHelper;

    void registerModule(const QString &moduleName, const QString &info) override
    {
        orx::journal::action("registerModule", {{"module", moduleName}, {"info", info}});
    }
};

} // namespace

CoreLite::CoreLite()
    : m_themeHelper(new ShellThemeStyleHelper(this))
{}

QJsonObject CoreLite::combinedConfig(qint64 moduleGroupId) const
{
    return m_configuration.group(moduleGroupId);
}

QVariant CoreLite::configValue(qint64 moduleId, const QString &key,
                               const QVariant &defaultValue) const
{
    return m_configuration.group(moduleId).toVariantMap().value(key, defaultValue);
}

void CoreLite::watchModuleGroup(qint64 moduleGroupId, QObject *receiver, const char *slot)
{
    m_configuration.watch(moduleGroupId, receiver, slot);
}

bool CoreLite::isCombinedConfigReady() const
{
    // The file is read before anybody can ask.
    return true;
}

void CoreLite::openUnifyPayWindow(const QString &url, const QString &moduleName, QWidget *parent,
                                  QObject *listener, const QVariantMap &args)
{
    orx::journal::action("openUnifyPayWindow", {{"url", url}, {"module", moduleName}});
    auto *window =
        new PayWindow(url, parent ? parent : KHalixApplication::instance()->currentMainWindow());
    window->setProperty("jsListenCloseID", args.value("jsListenCloseID").toString());
    if (listener && listener->metaObject()->indexOfSlot("onBexilUnifyPayClosed()") >= 0)
        connect(window, SIGNAL(finished(int)), listener, SLOT(onBexilUnifyPayClosed()));
    window->show();
}

QDialog *CoreLite::createFontLicenseDialog(QWidget *parent, const QString &resourceType)
{
    orx::journal::action("openFontLicenseDialog", {{"resType", resourceType}});
    return new FontLicenseDialog(resourceType, parent);
}

QObject *CoreLite::createJsHandler(const QString & /*name*/, QObject * /*jsInterface*/)
{
    // Payment, events, plug-ins and AI are the suite's services: this store core has no handler.
    return nullptr;
}

IBexilResourceApplier *CoreLite::resourceApplier(const QString &resType, QObject *jsInterface)
{
    if (resType != "picture")
        return nullptr;
    auto *applier = jsInterface->findChild<PictureApplier *>({}, Qt::FindDirectChildrenOnly);
    return applier ? applier : new PictureApplier(jsInterface);
}

void CoreLite::BroadcastMessage(const QString &name, const QVariantMap &data)
{
    orx::journal::action("BroadcastMessage",
                         {{"name", name}, {"data", QJsonObject::fromVariantMap(data)}});
}

extern "C" Q_DECL_EXPORT IKBexilCoreLite *GetIKBexilCoreLite()
{
    return applicationService<CoreLite>();
}
