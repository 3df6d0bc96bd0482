#include "khalixium/khalixapplication.h"
#include "mrvlite/util/kdesktopshortcut.h"
#include "options.h"
#include "orx/deployment.h"
#include "orx/dirs.h"
#include "os/modules.h"
#include "quitsignals.h"
#include "sample/samplestore.h"
#include "shell.h"

#include <QFileInfo>
#include <QTextCodec>

#include <cstdio>

namespace {

constexpr int kBadUsage = 2;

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

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int run(const Options &options, char **argv)
{
    KHalixApplication::prepareProcess(options.headless);
    // Qt and Chromium would read the shell's options as their own.
    int argc = 1;
    KHalixApplication app(argc, argv);
    connectQuitSignals();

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
    return KHalixApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    catchQuitSignals();
    // File names are UTF-8 also when the environment names no locale.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    const auto parsed = parseOptions(QStringList(argv + 1, argv + argc));
    if (const auto *error = std::get_if<QString>(&parsed))
        return fail(*error + " Try --help.", kBadUsage);
    const auto &options = std::get<Options>(parsed);
    if (options.help) {
        std::fputs(qUtf8Printable(usage()), stdout);
        return EXIT_SUCCESS;
    }
    if (const QString error = openProfile(options.profile); !error.isEmpty())
        return fail(error);
    if (!options.headless && !hasDisplay())
        return fail("There is no display. Try --headless.");
    return run(options, argv);
}
