#include "khalixium/khalixapplication.h"
#include "mrvlite/util/kdesktopshortcut.h"
#include "options.h"
#include "orx/deployment.h"
#include "orx/dirs.h"
#include "os/messagewindow.h"
#include "os/modules.h"
#include "os/namedmutex.h"
#include "quitsignals.h"
#include "sample/samplestore.h"
#include "shell.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextCodec>

#include <cstdio>
#include <memory>

namespace {

constexpr int kBadUsage = 2;
// The window of the shell that runs on a profile: its title is the profile's path.
constexpr char kShellWindowClass[] = "halix-shell";
constexpr quint64 kArgumentsMessage = 1;
// Long enough for the running shell to open the pages that it is handed.
constexpr std::chrono::seconds kHandOverTimeout(30);

int fail(const QString &message, int exitCode = EXIT_FAILURE)
{
    std::fprintf(stderr, "halix: %s\n", qUtf8Printable(message));
    return exitCode;
}

/// Empty, or one line that says what is wrong with the profile.
QString openProfile(const QString &profile)
{
    if (!orx::dirs::init(profile, QFileInfo(os::executablePath()).path() + "/.."))
        return QString("The profile folder %1 cannot be written.").arg(profile);
    if (!orx::deployment::load())
        return orx::deployment::filePath() + " is damaged or cannot be written.";
    return {};
}

/// The same text for every name of the folder, once it exists.
QString profileKey(const QString &profile)
{
    QDir().mkpath(profile);
    const QFileInfo folder(profile);
    return folder.exists() ? folder.canonicalFilePath()
                           : QDir::cleanPath(folder.absoluteFilePath());
}

/// Gives a later start's arguments to the shell that runs on the profile.
int handOver(os::MessageWindow &window, const QStringList &arguments)
{
    const QByteArray message = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson();
    if (window.sendCopyData(kArgumentsMessage, message, kHandOverTimeout)
        == os::SendResult::Delivered) {
        return EXIT_SUCCESS;
    }
    return fail(
        QString("The shell that runs on this profile (process %1) did not take the request.")
            .arg(window.handle()));
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

/// Ends the hold once later starts can find this shell's window.
int run(const Options &options, const QString &profile, std::unique_ptr<os::NamedMutexLocker> hold,
        char **argv)
{
    KHalixApplication::prepareProcess(options.headless);
    // Qt and Chromium would read the shell's options as their own.
    int argc = 1;
    KHalixApplication app(argc, argv);
    connectQuitSignals();
    os::MessageWindowHost window;
    if (!window.listen(kShellWindowClass, profile))
        fail("Later starts on this profile will not find this shell.");
    hold.reset();

    SampleStore sampleStore;
    const QUrl store = options.store.isEmpty() ? sampleStore.start() : options.store;
    if (store.isEmpty())
        return fail("The sample store cannot listen on loopback.");
    app.getDomainMgr()->setStoreUrl(store);
    // The sample store's address ends with this process.
    if (!options.store.isEmpty())
        KDesktopShortcut::setStoreUrl(app.getDomainMgr()->getDomainUrl({}));

    Shell shell;
    if (const QString error = shell.start(options); !error.isEmpty())
        return fail(error);
    QObject::connect(&window, &os::MessageWindowHost::copyDataReceived,
                     [&shell](quint64 kind, const QByteArray &data) {
                         if (kind == kArgumentsMessage)
                             shell.takeArguments(
                                 QJsonDocument::fromJson(data).toVariant().toStringList());
                     });
    return KHalixApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    catchQuitSignals();
    // File names are UTF-8 also when the environment names no locale.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    const QStringList arguments(argv + 1, argv + argc);
    const auto parsed = parseOptions(arguments);
    if (const auto *error = std::get_if<QString>(&parsed))
        return fail(*error + " Try --help.", kBadUsage);
    const auto &options = std::get<Options>(parsed);
    if (options.help) {
        std::fputs(qUtf8Printable(usage()), stdout);
        return EXIT_SUCCESS;
    }
    // One shell for each profile: two would write its files at once.
    const QString profile = profileKey(options.profile);
    auto hold = std::make_unique<os::NamedMutexLocker>("halix-profile\n" + profile);
    if (const auto running = os::MessageWindow::find(kShellWindowClass, profile))
        return handOver(*running, arguments);
    if (const QString error = openProfile(options.profile); !error.isEmpty())
        return fail(error);
    if (!options.headless && !hasDisplay())
        return fail("There is no display. Try --headless.");
    return run(options, profile, std::move(hold), argv);
}
