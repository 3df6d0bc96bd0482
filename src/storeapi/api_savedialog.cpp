#include "khalixbexilapi.h"

#include "common/pagefolders.h"
#include "common/replies.h"
#include "common/writtenfiles.h"
#include "companions/brellik/interfaces.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"
#include "mrvlite/cloud/cloudfolder.h"
#include "mrvlite/ui/kdownloadfiledialog.h"
#include "mrvlite/ui/kdrawhelper.h"
#include "mrvlite/util/kccpluginssettings.h"
#include "orx/pluginconfig.h"

#include <QFileInfo>
#include <QLibrary>
#include <QStandardPaths>

#include <optional>
#include <tuple>

namespace {

using Options = KCfdInputBoxBase::Options;

constexpr char kDialogAddOn[] = "brellik";
constexpr char kRememberedFolderKey[] = "kbexilpage/userselectfilePath";

/// Empty when the add-on is not installed.
QString findDialogLibrary()
{
    const QString path =
        kpluginconfig::getPluginPath(kDialogAddOn) + '/' + orx::getLibFileName(kDialogAddOn);
    return QFile::exists(path) ? path : QString();
}

std::unique_ptr<KCfdInputBoxBase> createCfdInputBox()
{
    static const QString path = findDialogLibrary();
    if (path.isEmpty())
        return nullptr;
    const auto create = reinterpret_cast<CreateCfdInputBoxFunction>(
        QLibrary::resolve(path, "CreateCfdInputBoxProxy"));
    return std::unique_ptr<KCfdInputBoxBase>(create ? create() : nullptr);
}

/// The chosen paths, none after a cancel. Nothing when there is no dialog or a place was refused.
std::optional<QStringList> showSaveFileDialog(const QPointer<QWidget> &parent,
                                              const Options &options, bool forDownload)
{
    const std::unique_ptr<KCfdInputBoxBase> box = createCfdInputBox();
    if (!box)
        return std::nullopt;
    box->init(options);
    box->setPalette(KDrawHelper::getPaletteFromTheme("FileDialog"));

    KHalixApplication::instance()->setModal(true);
    const QStringList paths = box->run(parent);
    KHalixApplication::instance()->setModal(false);

    for (const QString &path : paths) {
        if (forDownload && !KDownloadFileDialog::checkDownloadLocation(path, parent))
            return std::nullopt;
    }
    return paths;
}

/// Nothing when an argument is missing.
std::optional<Options> dialogOptions(const QVariantMap &args)
{
    const QString filters = args.value("filters").toString();
    const QString description = args.value("filtersDesc").toString();
    const QString fileName = args.value("fileName").toString();
    if (filters.isEmpty() || description.isEmpty() || fileName.isEmpty())
        return std::nullopt;
    return Options{{"Title", KHalixBexilAPI::tr("Save As")},
                   {"InitialName", fileName},
                   {"Filters", QString("%1(%2)|%2").arg(description, filters)},
                   {"Index", "1"},
                   {"AppName", QCoreApplication::applicationName()},
                   {"IsShowRecentTab", "0"},
                   {"IsShowCloudTab", args.value("isShowCloudTab", true).toBool() ? "1" : "0"},
                   {"BusinessFrom", "FD_kbexilpage_saveFile"},
                   {"IsConfirmOverwrite", "1"}};
}

QString rememberedFolderOrDesktop()
{
    const QString folder = KCCPluginsSettings().value(kRememberedFolderKey).toString();
    return QFileInfo::exists(folder)
               ? folder
               : QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

bool isHeldByAnother(const QString &path)
{
    // Opening anything but a regular file could block.
    return QFileInfo(path).isFile()
           && !QFile(path).open(QIODevice::Append | QIODevice::ExistingOnly);
}

QVariantMap replyForChoice(const QString &path)
{
    if (isHeldByAnother(path))
        return errorMessageReply("file is open");
    return okReplyWith(
        {{"message", "success"}, {"filePath", path}, {"isCloudDir", checkIsCloudFile(path)}});
}

QVariantMap askWhereToSave(const QVariantMap &args, QWidget *parent)
{
    std::optional<Options> options = dialogOptions(args);
    if (!options)
        return errorMessageReply("input json error");
    const bool remembersFolder = args.value("isInitialDirDesktop").toBool();
    if (remembersFolder)
        options->insert("InitialDir", rememberedFolderOrDesktop());

    const auto paths = showSaveFileDialog(parent, *options, args.value("download").toBool());
    if (!paths)
        return errorMessageReply("dialog unuseable");
    if (paths->isEmpty())
        return errorMessageReply("user cancel");
    // The user chose where this file goes, so a download may go there, and replace the file that
    // they agreed to replace, as it is now.
    pagefolders::rememberUserFileChoice(paths->first());
    writtenfiles::recordUsersChoice(paths->first());
    // A folder that cannot be remembered costs only the next dialog's starting place.
    if (remembersFolder) {
        std::ignore = KCCPluginsSettings().store(kRememberedFolderKey,
                                                 QFileInfo(paths->first()).absolutePath());
    }
    return replyForChoice(paths->first());
}

} // namespace

void KHalixBexilAPI::openSaveFileDialog(KxWebViewJSContext &context)
{
    // The page may close while the dialog is open; setResult is static.
    setResult(context, askWhereToSave(parseContextArgs(context),
                                      KHalixApplication::findRelativeHalixMainWindow(this)));
}
