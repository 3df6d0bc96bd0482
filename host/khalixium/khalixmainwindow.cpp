#include "khalixmainwindow.h"

#include "khalixapplication.h"
#include "khalixcentralarea.h"
#include "khalixnoticepage.h"
#include "khalixtabbar.h"
#include "mrvlite/ui/kdrawhelper.h"
#include "mrvlite/ui/klitestyle.h"
#include "mrvlite/ui/klitetoastwidget.h"
#include "mrvlite/util/kfilefilter.h"
#include "orx/journal.h"
#include "orx/settings.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFileInfo>
#include <QJsonArray>
#include <QKeyEvent>
#include <QToolButton>
#include <QUrl>

namespace {

constexpr char kHeaderStyle[] = R"(
    #header { background: #e4e8f3; }
    QTabBar::tab { height: 34px; min-width: 56px; max-width: 220px; margin: 6px 0 0 4px;
                   padding: 0 6px 0 10px; border: none; color: #5a6580; font-size: 13px;
                   border-top-left-radius: 8px; border-top-right-radius: 8px; }
    QTabBar::tab:hover { background: #edf0f8; }
    QTabBar::tab:selected { background: #f6f7fb; color: #1d2538; }
    QTabBar::close-button { image: url(:/mrvlite/icons/tab_close.svg); border-radius: 4px; }
    QTabBar::close-button:hover { background: #dfe3ee; }
    QTabBar QToolButton { margin: 6px 0 0 2px; border: none; border-radius: 6px;
                          background: #e4e8f3; }
    QTabBar QToolButton:hover { background: #f6f7fb; }
    QTabBar QToolButton:disabled { background: #e4e8f3; }
    #header > QToolButton { padding: 5px 6px; border: none; border-radius: 6px; color: #1d2538;
                            font-size: 13px; }
    #header > QToolButton:hover { background: #f6f7fb; }
)";

KHalixPage::WidgetType documentType(const QString &path)
{
    using Kind = KFileFilter::Kind;
    using Type = KHalixPage::WidgetType;
    constexpr std::pair<Kind, Type> editors[] = {{Kind::Writer, Type::Writer},
                                                 {Kind::Spreadsheet, Type::Spreadsheet},
                                                 {Kind::Presentation, Type::Presentation}};
    for (const auto &[kind, type] : editors) {
        if (KFileFilter::instance()->isSupportExt(kind, QFileInfo(path).suffix()))
            return type;
    }
    return Type::Document;
}

} // namespace

KHalixMainWindow::KHalixMainWindow()
    : m_header(new QHBoxLayout)
    , m_tabBar(new KHalixTabBar(this))
    , m_centralArea(new KHalixCentralArea(m_tabBar, this))
{
    setWindowTitle(tr("Halix"));
    setWindowIcon(KDrawHelper::loadIcon("halix"));
    resize(KLiteStyle::dpiScaledSize({1180, 800}));

    auto *header = new QWidget;
    header->setObjectName("header");
    header->setStyleSheet(kHeaderStyle);
    header->setFixedHeight(40);
    header->setLayout(m_header);
    m_header->setContentsMargins(4, 0, 8, 0);
    m_header->setSpacing(2);
    m_header->addWidget(m_tabBar);
    m_header->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(m_centralArea, 1);

    // Queued, so that a round goes on only once the tab's close has ended.
    connect(m_tabBar, &KHalixTabBar::subPageRemoved, this, &KHalixMainWindow::closeTabsInTurn,
            Qt::QueuedConnection);
    connect(m_tabBar, &KHalixTabBar::tabAddFinished, this, [this] { m_closingTabs = false; });
}

KHalixMainWindow::~KHalixMainWindow()
{
    // The pages may still look for their window and its tab bar.
    delete m_centralArea;
}

void KHalixMainWindow::addHeaderButton(const QString &iconName, const QString &text,
                                       KHalixPluginWidget::WidgetType type,
                                       const std::function<void()> &open)
{
    auto *button = new QToolButton;
    button->setIcon(KDrawHelper::loadIcon(iconName));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(button, &QToolButton::clicked, this, [this, type, open] {
        if (KHalixPage *page = m_centralArea->tabbedPageByType(type))
            m_centralArea->setCurrentPage(page);
        else
            open();
    });
    m_header->addWidget(button);
}

void KHalixMainWindow::showToFront()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void KHalixMainWindow::showProblem(const QString &words)
{
    // Below the header, where the page begins.
    constexpr int kOffset = 64;

    auto *toast = new KLiteToastWidget(this);
    toast->setText(words);
    toast->setIcon(KDrawHelper::loadIcon("toast_error"));
    toast->showAtTop(this, QPoint(0, KLiteStyle::dpiScaled(kOffset)));
}

KHalixMainWindow::HeaderBarType KHalixMainWindow::headerbarType() const
{
    return HeaderBarType(orx::kcc::flushRead("qlxoffice/headerBarType").toInt());
}

bool KHalixMainWindow::isRunProcess(const QString &path) const
{
    return m_centralArea->findChild<KHalixNoticePage *>(path);
}

KHalixMainWindow *KHalixMainWindow::findOrCreateMainWindow()
{
    static QPointer<KHalixMainWindow> documentWindow;
    if (!documentWindow)
        documentWindow = KHalixApplication::instance()->createMainWindow();
    documentWindow->showToFront();
    return documentWindow;
}

void KHalixMainWindow::notifyOpenFiles(const QStringList &files)
{
    orx::journal::action("notifyOpenFiles", {{"files", QJsonArray::fromStringList(files)}});
    for (const QString &path : files)
        addDocumentTab(path, tr("The suite's editor would open\n%1").arg(path));
}

void KHalixMainWindow::notifyNewFiles(const QStringList &files)
{
    orx::journal::action("notifyNewFiles", {{"files", QJsonArray::fromStringList(files)}});
    for (const QString &path : files)
        addDocumentTab(path,
                       tr("The suite's editor would start a new document from\n%1").arg(path));
}

void KHalixMainWindow::addDocumentTab(const QString &path, const QString &text)
{
    KHalixApplication::instance()->documentRecords()->add(path);
    auto *page =
        KHalixNoticePage::create(documentType(path), QFileInfo(path).fileName(), text, this);
    page->setObjectName(path);
    page->offerToOpen(tr("Open in the desktop's application"), QUrl::fromLocalFile(path));
    m_centralArea->adoptPage(page);
    m_centralArea->setCurrentPage(page);
}

void KHalixMainWindow::closeEvent(QCloseEvent *event)
{
    if (m_tabBar->count() == 0) {
        m_closingTabs = false;
        return event->accept();
    }
    event->ignore();
    if (std::exchange(m_closingTabs, true) && m_askedTab)
        m_tabBar->closeTab(m_tabBar->indexOf(m_askedTab));
    else
        closeTabsInTurn();
}

void KHalixMainWindow::closeTabsInTurn()
{
    if (!m_closingTabs || m_askedTab)
        return;
    while (m_tabBar->count() > 0) {
        KHalixTab *last = m_tabBar->tab(m_tabBar->count() - 1);
        m_tabBar->closeTab(m_tabBar->count() - 1);
        if (m_tabBar->indexOf(last) >= 0) {
            m_askedTab = last;
            return;
        }
    }
    close();
}

void KHalixMainWindow::keyPressEvent(QKeyEvent *event)
{
    const bool withControl = event->modifiers() == Qt::ControlModifier && m_tabBar->count() > 0;
    if (withControl && event->key() == Qt::Key_W)
        m_tabBar->closeTab(m_tabBar->currentIndex());
    else if (withControl && event->key() == Qt::Key_Tab)
        m_tabBar->activateTab((m_tabBar->currentIndex() + 1) % m_tabBar->count());
    else
        QWidget::keyPressEvent(event);
}
