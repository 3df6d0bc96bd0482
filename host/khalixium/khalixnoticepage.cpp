#include "khalixnoticepage.h"

#include "mrvlite/ui/knoticewidget.h"

#include <QDesktopServices>
#include <QUrl>
#include <QVBoxLayout>

KHalixNoticePage::KHalixNoticePage(WidgetType type, const QString &title, const QString &text,
                                   QWidget *parent)
    : KHalixAppPage(parent)
    , m_type(type)
    , m_title(title)
    , m_notice(new KNoticeWidget(KHalixPageKind::of(type)->iconName, title, text))
{
    (new QVBoxLayout(this))->addWidget(m_notice);
}

void KHalixNoticePage::notifyCommand(const QString &command)
{
    m_commands.append(command);
    m_notice->setText(tr("The suite would open this page with:\n%1").arg(m_commands.join('\n')));
}

void KHalixNoticePage::offerToOpen(const QString &label, const QUrl &url)
{
    m_notice->addButton(label, [url] { QDesktopServices::openUrl(url); });
}
