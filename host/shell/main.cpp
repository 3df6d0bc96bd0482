#include "handover.h"
#include "khalixium/khalixapplication.h"
#include "mrvlite/util/kdesktopshortcut.h"
#include "options.h"
#include "orx/deployment.h"
#include "orx/dirs.h"
#include "os/modules.h"
#include "quitsignals.h"
#include "sample/samplestore.h"
#include "shell.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCodec>

#include <cstdio>
#include <memory>

namespace {

constexpr int kBadUsage = 2;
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

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

/// The lock makes this the profile's shell for as long as it runs.
int run(const Options &options, std::unique_ptr<os::OwnerLock> lock, char **argv)
{
    KHalixApplication::prepareProcess(options.headless);
    // Qt and Chromium would read the shell's options as their own.
    int argc = 1;
    KHalixApplication app(argc, argv);
    connectQuitSignals();
    os::MessageWindowHost window;
    if (!listenForLaterStarts(window, *lock))
        fail("Later starts on this profile will not find this shell.");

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
                         if (const auto arguments = laterStartArguments(kind, data))
                             shell.takeArguments(*arguments);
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
    const QDeadlineTimer deadline(kHandOverTimeout);
    ProfileClaim claim = claimProfile(profileKey(options.profile), deadline);
    if (const auto *error = std::get_if<QString>(&claim))
        return fail(*error);
    if (auto *running = std::get_if<std::unique_ptr<os::MessageWindow>>(&claim)) {
        const QString error = handOver(**running, arguments, deadline);
        return error.isEmpty() ? EXIT_SUCCESS : fail(error);
    }
    if (const QString error = openProfile(options.profile); !error.isEmpty())
        return fail(error);
    if (!options.headless && !hasDisplay())
        return fail("There is no display. Try --headless.");
    return run(options, std::get<std::unique_ptr<os::OwnerLock>>(std::move(claim)), argv);
}
