#include "options.h"

#include "orx/ksafe.h"

#include <QCommandLineParser>
#include <QMap>
#include <QStandardPaths>

QString usage()
{
    return R"(Usage: halix [--profile DIR] [--store URL] [--open store|template|library]...
             [--command TEXT] [--preload] [--headless]
             [/qlxcloudlaunch /run_app /app_id=ID /app_params=TEXT /src=TEXT]

  --profile DIR   the folder of all state (default: halix in the user's data folder)
  --store URL     the store's origin (default: a sample store on loopback)
  --open PAGE     opens that page in a new tab; may repeat (default: store)
  --command TEXT  given to the last page opened, before it loads
  --preload       keeps a preloaded browser for the store page
  --headless      needs no display; cancels dialogs and starts no other program
  /run_app        starts that app in place of the store, as a desktop shortcut does
)";
}

std::variant<Options, QString> parseOptions(const QStringList &arguments)
{
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QCommandLineParser parser;
    parser.addOptions({{"profile", {}, "DIR", dataDir + "/halix"},
                       {"store", {}, "URL"},
                       {"open", {}, "PAGE"},
                       {"command", {}, "TEXT"},
                       QCommandLineOption("preload"),
                       QCommandLineOption("headless"),
                       QCommandLineOption(QStringList{"h", "help"})});
    if (!parser.parse(QStringList{"halix"} + arguments))
        return parser.errorText();
    const std::optional<AppLaunch> app =
        KDesktopShortcut::parseAppLaunch(parser.positionalArguments());
    if (!app && !parser.positionalArguments().isEmpty())
        return QString("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
    if (parser.isSet("store") && !orx::ksafe::KProcess::checkUrl(parser.value("store")))
        return QString("'%1' is not an http or https address.").arg(parser.value("store"));
    if (parser.value("profile").isEmpty())
        return QString("The profile folder has no name.");

    Options options;
    const QMap<QString, PageName> pageNames{{"store", PageName::Store},
                                            {"template", PageName::Template},
                                            {"library", PageName::Library}};
    for (const QString &name : parser.values("open")) {
        if (!pageNames.contains(name))
            return QString("Unknown page '%1': use store, template or library.").arg(name);
        options.pages.append(pageNames.value(name));
    }
    if (options.pages.isEmpty() && !app)
        options.pages.append(PageName::Store);
    options.app = app;
    options.profile = parser.value("profile");
    options.store = parser.value("store");
    options.command = parser.value("command");
    options.preload = parser.isSet("preload");
    options.headless = parser.isSet("headless");
    options.help = parser.isSet("help");
    return options;
}
