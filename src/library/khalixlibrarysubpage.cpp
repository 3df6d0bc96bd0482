#include "khalixlibrarysubpage.h"

#include "common/companions.h"
#include "common/kbexilutils.h"
#include "common/pageutils.h"
#include "mrvlite/ui/kdrawhelper.h"
#include "mrvlite/ui/klitestyle.h"
#include "mrvlite/ui/klitetoastwidget.h"
#include "subpagetoast.h"

#include <QDateTime>
#include <QLabel>

namespace {

constexpr int kToastDelayMs = 300;

QLabel *makeContentLabel(const QString &text, const QString &themeClass)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setContentsMargins(0, KLiteStyle::dpiScaled(6), 0, 0);

    QFont font = label->font();
    font.setPointSizeF(10.5);
    label->setFont(KDrawHelper::getFontFromTheme(themeClass, "content_text", font));

    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     KDrawHelper::getColorFromTheme(themeClass, "content_text", "#4F5D79"));
    label->setPalette(palette);
    return label;
}

QString elementNameOf(KLiteContentDlg::Result result)
{
    if (result == KLiteContentDlg::LeftButtonClicked)
        return "add";
    return result == KLiteContentDlg::Dismissed ? "close" : "leave";
}

} // namespace

KHalixLibrarySubpage::KHalixLibrarySubpage(KHalixSubPages *subPages,
                                           KHalixBrowserWidgetBase *browser, const QString &appId,
                                           const QString &displayName)
    : KBexilCommonHalixSubpage(subPages, browser, appId, displayName, {})
{}

bool KHalixLibrarySubpage::canAddDesktopShortcut() const
{
    return hasUsableShortcutInfo() && !KBexilUtils::hasDesktopShortcutStarting(shortcutArguments());
}

bool KHalixLibrarySubpage::tryShowShortcutPrompt()
{
    return isAllowQuickAccessAndShortCut() && isPromptDue() && promptDesktopShortcut();
}

bool KHalixLibrarySubpage::promptDesktopShortcut()
{
    if (!canAddDesktopShortcut())
        return false;
    const std::optional<PromptAnswer> answer = execDesktopShortcutDialog();
    if (!answer)
        return false;

    QVariantMap extra{{"no_remind", answer->noMoreReminders ? "YES" : "NO"}};
    if (answer->isAccepted()) {
        const bool success = createDesktopShortcut();
        extra.insert("addresult", success);
        showResultToast(mainWindow(), success, kToastDelayMs, windowToastOffset());
    }
    saveAnswer(*answer);
    reportEvent("bexil_paglo_click", elementNameOf(answer->result), "button", extra);
    return answer->result == KLiteContentDlg::Dismissed;
}

auto KHalixLibrarySubpage::execDesktopShortcutDialog() -> std::optional<PromptAnswer>
{
    auto *dialog = new KLiteContentDlg(mainWindow());
    dialog->setThemeClass("KBexilLibraryContentDlg");
    dialog->setTitle(tr("Enable BexilLibrary resource quick access"));
    dialog->setCustomContentWidget(
        makeContentLabel(tr("Add app to desktop"), dialog->themeClass()));
    dialog->setButtonText(KLiteContentDlg::Button::Left, tr("Sure to add?"));
    dialog->setButtonText(KLiteContentDlg::Button::Right, tr("Leave now"));
    reportEvent("bexil_paglo_display", "0", "module", {});
    return execPrompt(dialog);
}

void KHalixLibrarySubpage::showResultToast(QWidget *anchor, bool success, int delayMs,
                                           const QPoint &offset)
{
    const QString text = success ? tr("Add shortcut success") : tr("Add shortcut failed");
    scheduleToast(anchor, delayMs, [=] {
        showToastNow(new KLiteToastWidget(anchor), anchor, success, text, offset);
    });
}

void KHalixLibrarySubpage::reportEvent(const QString &name, const QString &elementName,
                                       const QString &elementType, const QVariantMap &extra) const
{
    const IKBexilAccountService *account = getBexilAccountService();
    const QString pageName = m_recordBaseData.value("page_name").toString();

    QVariantMap data = m_recordBaseData;
    data.insert({
        {"event_time", QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss")},
        {"is_login", account && account->isLoggedIn()},
        {"klm",
         QString("bexil_paglo.%1.adddeskvisit.%2[%3]").arg(pageName, elementName, elementType)},
        {"func", "bexil_paglo"},
        {"element_type", elementType},
        {"element_name", elementName},
        {"module_name", "adddeskvisit"},
        {"page_name", pageName},
    });
    data.insert(extra);
    KBexilUtils::reportEvent(name, valuesAsText(data));
}
