#include "shell.h"

#include "khalixium/khalixapplication.h"
#include "khalixium/khalixapprunner.h"
#include "khalixium/khalixcentralarea.h"
#include "khalixium/khalixmainwindow.h"
#include "khalixium/khalixpluginwidgetfactory.h"
#include "khalixium/storepreload.h"
#include "orx/journal.h"
#include "orx/pluginconfig.h"

namespace {

using WidgetType = KHalixPage::WidgetType;

constexpr char kAddOnName[] = "kbexilpage";

bool runApp(const AppLaunch &launch)
{
    const auto context = QSharedPointer<KAppContext>::create();
    context->appId = launch.appId;
    context->source = launch.source;
    if (!launch.params.isEmpty())
        context->params.insert("params", launch.params);
    return KHalixApplication::instance()->halixAppRunner()->run(launch.appId, context);
}

WidgetType widgetType(PageName name)
{
    switch (name) {
    case PageName::Store:
        return WidgetType::Store;
    case PageName::Template:
        return WidgetType::Template;
    case PageName::Library:
        break;
    }
    return WidgetType::Library;
}

} // namespace

Shell::Shell()
    : m_addOn(kpluginconfig::getPluginPath(kAddOnName) + '/' + orx::getLibFileName(kAddOnName))
{}

Shell::~Shell()
{
    KHalixApplication::instance()->shutDown();
    if (m_addOn.unload()) {
        const bool pagesLeft = KHalixPluginWidgetFactory::item(WidgetType::Store);
        orx::journal::action("unloadAddOn", {{"name", kAddOnName}, {"unregistered", !pagesLeft}});
    }
}

QString Shell::start(const Options &options)
{
    if (!m_addOn.load())
        return "The store add-on is missing or broken. " + m_addOn.errorString();

    createWindow();
    if (options.preload)
        reserveStoreBrowser();
    if (const QString error = open(options); !error.isEmpty())
        return error;
    if (options.preload)
        warmStoreBrowser();
    return {};
}

void Shell::takeArguments(const QStringList &arguments)
{
    const auto parsed = parseOptions(arguments);
    const auto *options = std::get_if<Options>(&parsed);
    const QString error = options ? open(*options) : std::get<QString>(parsed);
    if (!error.isEmpty())
        orx::journal::log("halix", "warning", "A later start asked in vain: " + error);
    m_window->showToFront();
}

QString Shell::open(const Options &options)
{
    for (int index = 0; index < options.pages.size(); ++index) {
        const bool isLast = index == options.pages.size() - 1;
        if (!openPage(options.pages.at(index), isLast ? options.command : QString()))
            return "The store add-on did not provide a page that was asked for.";
    }
    if (options.app && !runApp(*options.app))
        return QString("The app '%1' is not installed.").arg(options.app->appId);
    return {};
}

void Shell::createWindow()
{
    m_window = KHalixApplication::instance()->createMainWindow();
    m_window->addHeaderButton("store", tr("Store"), WidgetType::Store,
                              [this] { openPage(PageName::Store); });
    m_window->addHeaderButton("template", tr("Templates"), WidgetType::Template,
                              [this] { openPage(PageName::Template); });
    m_window->addHeaderButton("library", tr("Library"), WidgetType::Library,
                              [this] { openPage(PageName::Library); });
    m_window->show();
}

KHalixPage *Shell::addPage(PageName name)
{
    if (name != PageName::Library)
        return m_window->centralArea()->addPage(widgetType(name));
    KAppContext context;
    context.appId = KAppMgr::kLibraryAppId;
    context.source = "public_appcenter";
    return KHalixAppRunner::addAppPage(context.appId, context);
}

bool Shell::openPage(PageName name, const QString &command)
{
    KHalixPage *page = addPage(name);
    if (!page)
        return false;
    if (!command.isEmpty())
        page->notifyCommand(command);
    m_window->centralArea()->setCurrentPage(page);
    return true;
}
