#pragma once

#include "downloadhistory.h"
#include "downloadrequest.h"
#include "downloadtasklist.h"
#include "fonts/fontinstaller.h"
#include "fonts/onlinefontinfo.h"
#include "mrvlite/bridge/kxcommonjsapihelper.h"
#include "pendingtemplates.h"
#include "webbridge/kbexilcommonjsapi.h"

#include <QJsonValue>
#include <QSet>

class KHalixSubPage;
class KPlugin;
class KxCloudFileProxy;
class KxCloudFileProxyExLib;
class KxWebViewContainer;

/// The JS interface of the store page and of the web dialogs that it opens.
///
/// Its JS methods hide the common interface's of the same name. The sections below name the file
/// that holds their methods.
class KHalixBexilAPI : public KBexilCommonJsApi
{
    Q_OBJECT
    Q_PROPERTY(bool isPageReady MEMBER m_pageReady)
    Q_CLASSINFO("JsSignal", "closeDetainStatusChange")

    // The object and its registry: khalixbexilapi.cpp
public:
    KHalixBexilAPI(KxWebViewJsApiRunner *container, bool dialogMode);
    ~KHalixBexilAPI() override;

    static mrvlite::KxCommonJsApi *createDialogApi(KxWebViewContainer *container);
    /// Tells the page when the tab of `subPage` is about to become current. An object made for a
    /// preloaded browser has no page yet: the page that adopts it calls this.
    void followActivation(const KHalixSubPage *subPage);
    /// Every live object of this class, in the whole process.
    static mrvlite::KxCommonJsApiHelper &apiRegistry();

    QWidget *getParentWidget() override;
    mrvlite::KxCommonWebDialog *createWebDialog(QWidget *parent, int width, int height, bool modal,
                                                bool resizable) override;
    QString getLocalStoragePath() override;
    QString getModuleName() const override { return "bexil_bexilpage"; }

signals:
    void jsCloseBexilPage();
    /// Raised by the page's script: true holds the tab's close until the page closes itself.
    void closeDetainStatusChange(bool detain);
    void regPushUIEventHandler();
    void sigLoadFinish();

protected slots:
    void loadFinished(KxWebViewJSContext &) { emit sigLoadFinish(); }
    void closeBexilPage(KxWebViewJSContext &) { emit jsCloseBexilPage(); }

    // Pages may call these; they do nothing and give no answer.
    void setStartPageType(KxWebViewJSContext &) {}
    void getStartPageType(KxWebViewJSContext &) {}
    void openUserCenterLuckyDrawPage(KxWebViewJSContext &) {}
    void upgradeVIP(KxWebViewJSContext &) {}
    void getCurrentChannel(KxWebViewJSContext &) {}
    void setCurentChannel(KxWebViewJSContext &) {}
    void openAvatarPendantCenterDlg(KxWebViewJSContext &) {}
    void updateResourceToCloudSwitch(KxWebViewJSContext &) {}

protected:
    bool isDialogMode() const { return m_dialogMode; }

private:
    bool m_dialogMode;

    // Download tasks, their lists, and opening what they fetched: api_downloads.cpp
protected slots:
    void cancelDownload(KxWebViewJSContext &context);
    void getDownloadList(KxWebViewJSContext &context);
    void getDownloadListFromDisk(KxWebViewJSContext &context);

    void onDownloadProgress(const QString &taskId, int percent);
    void onDownloadSuccess(const QString &taskId, const QString &path);
    void onDownloadError(const QString &taskId, const kbexilresnetwork::DownloadFailInfo &info);

protected:
    /// Here a PDF file is opened and any other document is the template of a new one, whatever
    /// `openAsFile` says. `force` overrides the page setting "templateAutoOpen".
    virtual void openDownloadedFile(const QString &path, bool openAsFile, bool force);

    DownloadTaskList &tasks() { return m_tasks; }
    KDownloadInfo *findDownloadTask(const QString &id) const { return m_tasks.findByTaskId(id); }
    void setDeleteTasksOnDestroy(bool deletes) { m_deleteTasksOnDestroy = deletes; }

    const HistoryLocation &historyLocation() const { return m_history; }
    void setHistoryLocation(const HistoryLocation &location) { m_history = location; }

private:
    /// Connects the task to the three handlers above, lists it and starts it; returns its id.
    QString startTask(KDownloadInfo *task, const QStringList &urls,
                      kbexilresnetwork::DownloadMode mode);

    DownloadTaskList m_tasks;
    bool m_deleteTasksOnDestroy = true;
    HistoryLocation m_history;

    // Templates: api_templates.cpp
protected slots:
    void downloadTemplate(KxWebViewJSContext &context);

private:
    using TaskIdFunction = PendingTemplates::Answer;

    /// Answers once, perhaps later, unless this object is gone first; a request that the page
    /// cancels meanwhile gets "-1" at once and goes no further.
    void checkTemplateDownload(const TemplateRequest &request, const TaskIdFunction &answer);
    /// Calls its function once, perhaps later, unless this object is gone first.
    void checkTaskFileIsValid(const QString &path, const TemplateRequest &request,
                              const std::function<void(bool isValid)> &then);
    /// Chooses the path and starts the task once the request's turn comes, unless it is no longer
    /// pending by then.
    void startTemplateSavePathVerify(const TemplateRequest &request, int serial);

    QString startTemplateTask(const TemplateRequest &request, const QString &savePath);
    /// Writes the custom properties into a copy, then opens, each as far as the options ask for it.
    /// The task, which may be null, follows the edit.
    void prepareAndOpenTemplate(const QString &path, const TemplateOpenOptions &options,
                                KDownloadInfo *task);
    /// The store page's template folder: absolute, and without a trailing separator.
    static QString templateFolder();
    /// The same, once the host's access manager has been told of it.
    static QString authorizedTemplateFolder();

    PendingTemplates m_pendingTemplates;

    // Pictures and icons: api_pictures.cpp
protected slots:
    void downloadPicture(KxWebViewJSContext &context);
    void isLocalPictureExists(KxWebViewJSContext &context);
    void openLocalFileDir(KxWebViewJSContext &context);
    void openPictureDownloadDir(KxWebViewJSContext &context) { openLocalFileDir(context); }
    void openLocalPicture(KxWebViewJSContext &context) { openLocalFileDir(context); }

    void saveImageFromData(KxWebViewJSContext &context);
    void isLocalIconExists(KxWebViewJSContext &context);
    void openLocalIcon(KxWebViewJSContext &context);

private:
    /// The task id; empty when the picture is here already or the request is refused.
    QString startPictureDownload(const kbexilresnetwork::DownloadArgs &request,
                                 const QString &name);

    /// For each icon that this object saved, its file: a numbered one where the user's file had
    /// the icon's name.
    QHash<QString, QString> m_iconPaths;

    // Page messages, named events and broadcasts: api_messages.cpp
public slots:
    // Each of these four is sent when the page is ready, or else held for every later isReady.
    void onAppObjectClick(const QString &action, const QString &entrance, int order,
                          const QString &label);
    void onSearchTemplate(const QString &text, const QString &appName, const QString &previewId);
    void onBexilWidgetDetail(const QString &action, const QString &id, const QString &from,
                             const QString &appName);
    void onCommonBexilPageShowDetail(const QString &action, const QString &param);

    void onBoardcastPendantChangedMessage(const QString &action, const QString &param);
    void onBoardcastCustomMessage(const QString &name, const QString &param) override;
    void onDoClosePage();

protected slots:
    void registPushUIEventHandler(KxWebViewJSContext &context);
    void isReady(KxWebViewJSContext &context);
    void boardcastCustomMessage(KxWebViewJSContext &context);

protected:
    QString pushHandlerName() const { return m_pushHandlerName; }

private:
    /// In the order in which isReady replays them.
    enum class MessageKind { AppObject, Search, WidgetDetail, ShowDetail };

    void sendOrHold(MessageKind kind, bool hasKeyValue, const QString &action,
                    const QJsonValue &param);
    void onBeforeActive();
    QString activationEntrance() const;

    struct HeldMessage
    {
        /// Whether it carries its kind's key value (an entrance, a text, an action); one that does
        /// not is held, and not sent.
        bool hasKeyValue = false;
        QString action;
        QJsonValue param;
    };

    QString m_pushHandlerName;
    bool m_pageReady = false;
    QMap<MessageKind, HeldMessage> m_heldMessages;

    // Small services, the page's settings and the template folder: api_settings.cpp
protected slots:
    void copyToClipboard(KxWebViewJSContext &context);
    void getAppInfo(KxWebViewJSContext &context);
    void getCustomInfo(KxWebViewJSContext &context);
    void writeLogInfo(KxWebViewJSContext &context);

    void localstorageGet(KxWebViewJSContext &context) { localStorageGet(context); }
    void localstorageAdd(KxWebViewJSContext &context) { localStorageSet(context); }
    void localstorageDel(KxWebViewJSContext &context) { localStorageRemove(context); }
    void getRegeditValue(KxWebViewJSContext &context);
    void setRegeditValue(KxWebViewJSContext &context);

    void getTemplateDownDir(KxWebViewJSContext &context);
    void getDefaultTemplateDownDir(KxWebViewJSContext &context);
    void setTemplateDownDir(KxWebViewJSContext &context);

    // Local files and folders: api_localfiles.cpp
protected slots:
    void isLocalFileExists(KxWebViewJSContext &context);
    void isDiskFileExists(KxWebViewJSContext &context);
    void openLocalFile(KxWebViewJSContext &context);
    void selectDir(KxWebViewJSContext &context);
    void authorizePath(KxWebViewJSContext &context);
    void getRecommendedFiles(KxWebViewJSContext &context);

    // The store's fonts: api_fonts.cpp
protected slots:
    void downloadOnlineFont(KxWebViewJSContext &context);
    void isFontInstall(KxWebViewJSContext &context);
    /// Always "0": pages follow a font in getDownloadList.
    void isFontDownloading(KxWebViewJSContext &context);

protected:
    /// The task for the font's package, entered in the history, for the caller to connect, list
    /// and start. An earlier task of that font is cancelled and unlisted. Null when the font has a
    /// task and is installed, and for a request without an address or a usable name.
    KDownloadInfo *createFontTask(const QStringList &urls, const OnlineFontInfo &font,
                                  const TemplateOpenOptions &options = {});
    /// By task id.
    QMap<QString, OnlineFontInfo> &fontTasks() { return m_fontTasks; }

    /// What pages are told of a font that the task downloaded and that was not installed: the
    /// store's task status, and the failure that library pages hear.
    struct FontInstallFailure
    {
        TaskStatus status = TaskStatus::FontNotUnpacked;
        kbexilresnetwork::DownloadFailInfo info;
    };
    static FontInstallFailure fontInstallFailure(FontInstallResult result,
                                                 const KDownloadInfo &task);
    /// Ends the task as its install ended: finished, with the installed font as its file, or
    /// refused with the status and failure that say why.
    static void endFontTask(KDownloadInfo &task, const OnlineFontInfo &font,
                            FontInstallResult result);

private:
    /// The task id; empty when nothing was started.
    QString startOnlineFontDownload(const QStringList &urls, const OnlineFontInfo &font);
    /// Installs and records the font, then finishes the task, with the status that says why not
    /// when it was not installed. Until then the task stays as its download left it.
    void completeFontTask(KDownloadInfo &task);

    QMap<QString, OnlineFontInfo> m_fontTasks;

    // Opening local documents: api_documents.cpp
protected slots:
    void openDocument(KxWebViewJSContext &context);
    void openDiskFile(KxWebViewJSContext &context);
    void openAiPvxBeautify(KxWebViewJSContext &context);

    // The user's cloud files: api_cloud.cpp
protected slots:
    void getDownloadListFromCloud(KxWebViewJSContext &context);
    void openCloudFile(KxWebViewJSContext &context);
    void openCloudFileShareLink(KxWebViewJSContext &context);
    void openByCloudDocsPage(KxWebViewJSContext &context);

private:
    // Children, each made on first use.
    KxCloudFileProxy *m_cloudFiles = nullptr;
    QPointer<KxCloudFileProxyExLib> m_shareLinks;

    /// The ids of the cloud files that the page was listed: it may have their share links without
    /// asking the user.
    QSet<QString> m_listedCloudFiles;

    // The suite's save dialog: api_savedialog.cpp
protected slots:
    void openSaveFileDialog(KxWebViewJSContext &context);

    // The pay window: api_pay.cpp
protected slots:
    void openBexilUnifyPayDlg(KxWebViewJSContext &context);
    /// The store core's window calls this by name.
    void onBexilUnifyPayClosed();

    // The pages and apps of partners and plug-ins: api_partners.cpp
protected slots:
    void openChuangKitPage(KxWebViewJSContext &context);
    void openResumePage(KxWebViewJSContext &context);
    void openTestPaper(KxWebViewJSContext &context);
    void openLiteEditor(KxWebViewJSContext &context);
    void getChuangkitSupportFullUrl(KxWebViewJSContext &context);
    void openProcessonPage(KxWebViewJSContext &context);
    void openZhengJianZhao(KxWebViewJSContext &context);

    // The sender of each is the plug-in.
    void onPluginLoadProgress(qint64 total, qint64 done);
    void onPluginLoadFailed();
    void onThirdPartyPluginLoadSuccess();

private:
    void openPluginPage(const KxWebViewJSContext &context, const QString &name);
    void followPluginLoad(KPlugin *plugin, const QString &name);
    void onThirdPartyPluginLoadComplete(const QString &name);
    QVariantMap runIdPhotoApp(const QString &source);

    /// By the name of the launch. A launch without arguments repeats the last query.
    QHash<QString, QString> m_pluginPageQueries;

    // What this installation supports: api_capabilities.cpp
protected slots:
    void querySupportInterface(KxWebViewJSContext &context);

    // For the host, by name. They take no call context, so no page reaches them.
    bool canAddSupportInterface(const QString &pluginName) const;
    bool checkAppIsValid(const QString &appId) const;

private:
    static constexpr char kIdPhotoAppId[] = "26A31B5AD14C88931F106C99D14F4A7C";

    QStringList detectCapabilities() const;
};
