#include "khalixqlxpage.h"

#include "khalixapplication.h"
#include "khalixcentralarea.h"
#include "khalixmainwindow.h"
#include "mrvlite/util/jsonhelper.h"
#include "orx/journal.h"

KHalixQlxPage *KHalixQlxPage::first(WidgetType type)
{
    const QList<KHalixMainWindow *> windows = KHalixApplication::instance()->mainWindows();
    for (const KHalixMainWindow *window : windows) {
        if (auto *page = qobject_cast<KHalixQlxPage *>(window->centralArea()->pageByType(type)))
            return page;
    }
    return nullptr;
}

void KHalixQlxPage::notifyAppcenterMsg(const QMap<QString, QString> &message)
{
    QJsonObject entries;
    for (auto it = message.begin(); it != message.end(); ++it)
        entries.insert(it.key(), it.value());
    orx::journal::action("notifyAppcenterMsg", {{"type", int(type())}, {"message", entries}});
    setText(tr("The suite's editor would receive this message:\n%1")
                .arg(JsonHelper::convertQJsonToString(entries)));
}

void KHalixQlxPage::showResourceTaskpane(const QString &appId)
{
    setText(tr("The suite's editor would show this shop in a task pane:\n%1").arg(appId));
}
