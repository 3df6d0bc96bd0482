#include "khalixnoticepage.h"

#include "khalixqlxpage.h"
#include "mrvlite/app/kappcontext.h"
#include "mrvlite/ui/knoticewidget.h"
#include "orx/journal.h"
#include "orx/ksafe.h"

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

KHalixNoticePage *KHalixNoticePage::create(WidgetType type, const QString &title,
                                           const QString &text, QWidget *parent)
{
    if (isEditorType(type))
        return new KHalixQlxPage(type, title, text, parent);
    return new KHalixNoticePage(type, title, text, parent);
}

void KHalixNoticePage::notifyCommand(const QString &command)
{
    const QByteArray query = QByteArray::fromHex(command.section('=', 1).toLatin1());
    m_commands.append(command.startsWith("pageFrom=") ? query : command);
    showRequests();
}

void KHalixNoticePage::setNotifyParams(const KAppContext &context)
{
    m_launch = tr("The suite would start this app (%1), asked from \"%2\".")
                   .arg(context.appId, context.source);
    showRequests();
}

void KHalixNoticePage::showRequests()
{
    QStringList paragraphs{m_launch};
    if (!m_commands.isEmpty())
        paragraphs += tr("The suite would open this page with:\n%1").arg(m_commands.join('\n'));
    paragraphs.removeAll({});
    setText(paragraphs.join("\n\n"));
}

void KHalixNoticePage::offerToOpen(const QString &label, const QUrl &url)
{
    // Checked when clicked, since the file may have changed since. The opener may fail later.
    KNoticeWidget *notice = m_notice;
    m_notice->addButton(label, [notice, url] {
        notice->showProblem(orx::ksafe::openOnDesktop(
            url, notice, [notice](const QString &words) { notice->showProblem(words); }));
    });
}

void KHalixNoticePage::refresh()
{
    orx::journal::action("refreshPage", {{"type", int(m_type)}});
}

void KHalixNoticePage::setText(const QString &text)
{
    m_notice->setText(text);
}
