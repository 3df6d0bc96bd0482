#pragma once

#include <QVariantMap>

#include <functional>
#include <memory>
#include <string>

class KHalixServicesCobClient;

/// Decides how the resource shop and the other store apps open: as a popup of the app runner, as a
/// plug-in page in a tab, or as a task pane of an editor. Each operation answers at once and does
/// not wait for what it has started.
class KxResourceShopController
{
public:
    KxResourceShopController() = delete;

    /// How a split shop (pictures, word art, text boxes) opens. Any other stored value opens none.
    enum SplitMode { PopupMode = 0, TaskpaneMode = 1 };

    static bool isResourceShopAvailable();
    static bool openResourceShop(const QVariantMap &request);

    static bool getPageEnabled(const QVariantMap &request, QString &openMode);
    /// True when `error` is empty afterwards. The requester may be null.
    static bool openPage(const QVariantMap &request, QString &error, QObject *requester);

    static int getOpenSplitResourceShopMode(const QString &appId);
    /// False when the mode cannot be stored; the stored one stays.
    [[nodiscard]] static bool setOpenSplitResourceShopMode(const QString &appId, int mode);
    static bool openSplitResourceShop(const QString &appId, const QVariantMap &request);

private:
    struct PluginPageRequest
    {
        bool moveToNext = false;
        QString query;
        QString pageType;
        QString pluginName;
    };

    // Each of these three gives an error text, or an empty one.
    static QString openPopup(const QVariantMap &request);
    static QString runAppByHost(const QVariantMap &request);
    static QString openPluginPage(const QVariantMap &request, QObject *requester);

    static bool loadPlugin(const PluginPageRequest &request, QObject *requester);
    static void showPluginPage(const PluginPageRequest &request, QObject *requester);

    // The call into an editor: resourcetaskpane.cpp
public:
    using ServicesClient = std::shared_ptr<KHalixServicesCobClient>;
    using Completion = std::function<void(KHalixServicesCobClient *)>;

    /// Whether the call was sent; its reply changes nothing.
    static bool openBexilResourceTaskpane(const QVariantMap &request);

    /// False when nothing was sent. The completion runs when the reply is there, provided that the
    /// client still is.
    static bool applyBexilResource(const ServicesClient &client, const Completion &completion,
                                   const std::string &method, const std::string &data);
    /// Reads the reply, and logs it when it is a failure.
    static void recv_applyBexilResource(KHalixServicesCobClient *client);

private:
    static ServicesClient currentServicesClient();
    static ServicesClient anyServicesClient();
};
