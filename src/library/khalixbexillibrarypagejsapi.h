#pragma once

#include "storeapi/fonts/fontinstaller.h"
#include "storeapi/khalixbexilapi.h"

class KHalixPage;

/// The JS interface of a library page and of the web dialogs that it opens.
///
/// Its JS methods hide the store interface's of the same name. The sections below name the file
/// that holds their methods.
class KHalixBexilLibraryPageJSAPI : public KHalixBexilAPI
{
    Q_OBJECT

    // The object, its readiness and its pushes: khalixbexillibrarypagejsapi.cpp
public:
    KHalixBexilLibraryPageJSAPI(KxWebViewJsApiRunner *container, bool dialogMode);
    ~KHalixBexilLibraryPageJSAPI() override;

    static mrvlite::KxCommonJsApi *createDialogApi(KxWebViewContainer *container);
    static QStringList supportedInterfaces();

    /// The constructor has initialised the object already.
    void init() final {}
    QWidget *getParentWidget() override;
    mrvlite::KxCommonWebDialog *createWebDialog(QWidget *parent, int width, int height, bool modal,
                                                bool resizable) override;
    QString getLocalStoragePath() override;

    void notifySupportInterface();
    void pushUIEvent(const QString &action, const QVariantMap &param);

signals:
    void setIsAllowQuickAccessAndShortCut(bool allow);

public slots:
    /// Sent when the page is ready, or else held for every later isReady.
    void onAppObjectClick(const QString &action, const QVariantMap &params);

private slots:
    void isReady(KxWebViewJSContext &context);
    void querySupportInterface(KxWebViewJSContext &context);
    void notAllowQuickAccessAndShortCut(KxWebViewJSContext &context);
    void rsaEncrypt(KxWebViewJSContext &context);

private:
    QString m_pendingAction;
    QVariantMap m_pendingParams;
    bool m_ready = false;

    // The download events of this page, whose `id` is the store's id of the resource:
    // api_events.cpp
public:
    void notifyDownloadStart(const QVariantMap &args);
    void notifyDownloadProgress(const QString &id, int percent);
    void notifyDownloadComplete(const QString &id, const QString &savePath, ResourceType type,
                                bool showDownloadHistory);
    void notifyDownloadFailed(const QString &id, const kbexilresnetwork::DownloadFailInfo &info);
    void notifyDownloadCanceled(const QString &id);

private:
    // The page that started a download hears of it in other words.
    void pushOwnProgress(const KDownloadInfo &task, int percent);
    void pushOwnFontFailure(const KDownloadInfo &task,
                            const kbexilresnetwork::DownloadFailInfo &info);
    /// Pushes whole progress and then completion, both with these details.
    void pushOwnCompletion(const QString &id, QVariantMap details);
    void pushDownloadEvent(const QString &name, const QVariantMap &payload);

    // What template and font tasks share: api_tasks.cpp
private slots:
    void cancelDownload(KxWebViewJSContext &context);
    void onDownloadProgress(const QString &taskId, int percent);
    void onDownloadSuccess(const QString &taskId, const QString &path);

private:
    /// Lists the task here and in the registry, and follows its progress and its success.
    void adoptTask(KDownloadInfo *task);
    /// Tells this page, which also gets the details, and the other library pages.
    void announceCompletion(const KDownloadInfo &task, const QString &path, QVariantMap details);

    // Template downloads and their folder: api_templates.cpp
private slots:
    void downloadTemplate(KxWebViewJSContext &context);
    void getTemplateDownDir(KxWebViewJSContext &context);
    void setTemplateDownDir(KxWebViewJSContext &context);
    void onTemplateDownloadError(const QString &taskId,
                                 const kbexilresnetwork::DownloadFailInfo &info);

private:
    QString startTemplateDownload(const TemplateRequest &request, const QString &path);
    void announceStart(const QVariantMap &args);
    void announceReuse(const TemplateRequest &request, const QString &path);
    void completeTemplate(KDownloadInfo *task, const QString &path);

    // Fonts: api_fonts.cpp
private slots:
    void downloadOnlineFont(KxWebViewJSContext &context);
    void onDownloadError(const QString &taskId, const kbexilresnetwork::DownloadFailInfo &info);

private:
    /// Whether the download started.
    bool startFontDownload(const QStringList &urls, const OnlineFontInfo &font,
                           const TemplateOpenOptions &options);
    /// Installs the font, then announces and records it, or tells the page why not.
    void completeFont(KDownloadInfo &task);
    void announceFontInstall(KDownloadInfo &task, const OnlineFontInfo &font,
                             FontInstallResult result);
    void announceFontFailure(const KDownloadInfo &task,
                             const kbexilresnetwork::DownloadFailInfo &info);

    // Previews: api_previews.cpp
private slots:
    void openPreviewPage(KxWebViewJSContext &context);
    void downloadPreviewFile(KxWebViewJSContext &context);

private:
    void onPreviewFileDownloaded(const QString &path, bool openFile);
    /// Moves a tab right behind this page's: the given page's, or else the current one if it has
    /// that text.
    void placeTabAfterCurrent(const KHalixPage *page, const QString &tabText = {});

    // Handing a document to the suite: api_documents.cpp
protected:
    /// Opens nothing without `force`, whatever the page settings say.
    void openDownloadedFile(const QString &path, bool openAsFile, bool force) override;

private slots:
    void openMallAITemplate(KxWebViewJSContext &context);

private:
    /// Finishes the task once its document is ready, and then calls `onReady` and opens it.
    void setupDocumentWebContext(KDownloadInfo *task, const QString &path,
                                 const std::function<void()> &onReady);
    /// The same for a file that a live task fetched, which has no task of its own.
    void openReusedFile(const QString &path, const TemplateOpenOptions &options,
                        const std::function<void()> &onReady);

    /// The fonts that were installed since this page last opened a document.
    QStringList m_pendingFontNames;
};
