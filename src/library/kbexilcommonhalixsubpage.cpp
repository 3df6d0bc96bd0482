/*
 * Makes the offer that appears when a web application's tab is closed. The close handler picks a
 * quick-access dialog for an app that the host has loaded, and a plain desktop dialog otherwise;
 * the close then goes on unless an override of a prompt holds it. The dialogs run in nested event
 * loops, so the sub-page may be gone when they return, which the empty optional tells the callers.
 * The time of a decline and the wish for no more reminders are kept in the settings and decide
 * whether the next close asks. The shortcut record must be set before the close, or the desktop
 * dialog is not shown.
 */
#include "kbexilcommonhalixsubpage.h"

#include "common/kbexilutils.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"
#include "mrvlite/ui/klitestyle.h"
#include "mrvlite/ui/klitetoastwidget.h"
#include "mrvlite/util/kxloggerlite.h"
#include "orx/settings.h"
#include "quickaccess.h"
#include "subpagetoast.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>

#include <tuple>

namespace {

using Button = KLiteContentDlg::Button;

constexpr char kNeverPromptedAppId[] = "vossel";

QString yesOrNo(bool value)
{
    return value ? "Y" : "N";
}

QString successOrFailure(bool success)
{
    return success ? "S" : "F";
}

} // namespace

KBexilCommonHalixSubpage::KBexilCommonHalixSubpage(KHalixSubPages *subPages,
                                                   KHalixBrowserWidgetBase *browser,
                                                   const QString &appId, QString displayName,
                                                   QString picturePath)
    : KHalixBrowserSubPage(subPages, browser)
    , m_displayName(std::move(displayName))
    , m_picturePath(std::move(picturePath))
{
    loadAppInfo(appId);
}

void KBexilCommonHalixSubpage::loadAppInfo(const QString &appId)
{
    // For an empty or unloaded id m_appId stays empty, which sends the close to the desktop prompt
    // and leaves the interval at 7 days.
    if (appId.isEmpty() || !KBexilUtils::checkAppLoaded(appId))
        return;
    const auto read = [&](const char *key) { return KBexilUtils::getLoadedAppString(appId, key); };
    m_appId = appId;
    if (const QString days = read("shortcut_interval"); !days.isEmpty())
        m_promptIntervalDays = days.toInt();
    // A group "docs" gives the suffix "_docs" and so the key "kbexilcommon/hint_docs". Apps of one
    // group share their reminder state.
    if (const QString group = read("shortcut_group"); !group.isEmpty())
        m_shortcutGroup = '_' + group;
    m_offersDesktopToo = read("shortcut_desktop") == "true";
    m_appIdAlias = read("appId_alias");
    if (m_displayName.isEmpty())
        m_displayName = read("name");
}

QWidget *KBexilCommonHalixSubpage::mainWindow()
{
    return KHalixApplication::findRelativeHalixMainWindow(this);
}

// The prompts

void KBexilCommonHalixSubpage::queryCloseEvent(QCloseEvent *event)
{
    // The prompt can run a nested event loop in which this sub-page is deleted, so the guard is
    // tested before any member is used again.
    const QPointer self(this);
    const bool isHeld = tryShowShortcutPrompt();
    if (!self)
        return;
    if (!isHeld) {
        KHalixBrowserSubPage::queryCloseEvent(event);
        return;
    }
    // A held close skips the base handler: the event is ignored and the close mode records the
    // hold instead.
    event->ignore();
    KxLoggerLite::writeInfo("KHalixAppShortcutSubPage",
                            "KHalixAppShortcutSubPage::queryCloseEvent ignore");
    setCloseMode(CloseMode::Held);
}

bool KBexilCommonHalixSubpage::tryShowShortcutPrompt()
{
    // m_appId is filled only for a loaded app, so the exempt id matches only if the host had
    // loaded that app when this object was constructed.
    if (m_appId == kNeverPromptedAppId || !m_allowsPrompts)
        return false;
    // Checked again, because m_appId tells only that the app was loaded at construction.
    const bool isLoadedApp = !m_appId.isEmpty() && KBexilUtils::checkAppLoaded(m_appId);
    return isLoadedApp ? promptQuickAccess() : promptDesktopShortcut();
}

bool KBexilCommonHalixSubpage::promptDesktopShortcut()
{
    // isOnDesktop comes last: it searches by the record's name and arguments, which are sure to be
    // filled once the check before it has passed.
    if (!isPromptDue() || !hasUsableShortcutInfo() || isOnDesktop())
        return false;
    // Without an answer the sub-page no longer exists, so nothing below may touch a member; the
    // final return does not either.
    if (const std::optional<PromptAnswer> answer = execDesktopShortcutDialog()) {
        reportDisplay();
        // The shortcut is created while the arguments of reportAccepted are evaluated, and the
        // outcome is reported as "addresult".
        if (answer->isAccepted())
            reportAccepted(answer->noMoreReminders, createDesktopShortcut(), {{"fast", "N"}});
        else
            reportDeclined(answer->noMoreReminders);
        saveAnswer(*answer);
    }
    // False after an accepted prompt too, so the close goes on whatever the user chose.
    return false;
}

bool KBexilCommonHalixSubpage::promptQuickAccess()
{
    if (!KBexilUtils::checkAppLoaded(m_appId) || !isPromptDue())
        return false;
    // An app that is pinned already gets at most the desktop offer, and that only if its
    // "shortcut_desktop" entry is "true".
    if (isInQuickAccess(m_appId))
        return m_offersDesktopToo && promptDesktopShortcut();
    if (const std::optional<PromptAnswer> answer = execQuickAccessDialog()) {
        reportDisplay();
        // The dialog's button has done and reported the rest.
        if (!answer->isAccepted())
            reportDeclined(answer->noMoreReminders);
        saveAnswer(*answer);
    }
    return false;
}

auto KBexilCommonHalixSubpage::execDesktopShortcutDialog() -> std::optional<PromptAnswer>
{
    auto *dialog = new KLiteContentDlg(mainWindow());
    dialog->setTitle(tr("Add to desktop"));
    dialog->setContent(tr("You can add [%1] to your computer desktop in order to open it again")
                           .arg(m_displayName));
    dialog->setButtonText(Button::Left, tr("Sure to add?"));
    return execPrompt(dialog);
}

auto KBexilCommonHalixSubpage::execQuickAccessDialog() -> std::optional<PromptAnswer>
{
    // Without arguments in the shortcut record, the text promises quick access alone.
    const QString desktop = shortcutArguments().isEmpty() ? QString() : tr(" and desktop shortcut");
    auto *dialog = new KBexilHalixSubpageDlg(this, mainWindow());
    dialog->setThemeClass("KBexilHalixContentDlg");
    dialog->setTitle(tr("Add to QuickAccess"));
    dialog->setContent(tr("Add [%1] to [QLX Home - My Applications]%2, easy to open again")
                           .arg(m_displayName, desktop));
    dialog->setPicture(m_picturePath);
    dialog->setButtonText(Button::Left, tr("Sure to add?"));
    dialog->setButtonText(Button::Right, tr("Cancel"));
    return execPrompt(dialog);
}

auto KBexilCommonHalixSubpage::execPrompt(KLiteContentDlg *dialog) -> std::optional<PromptAnswer>
{
    // exec() runs a nested event loop that may delete the dialog, for instance along with its
    // parent window, and this sub-page as well. Each therefore has its own guard.
    const QPointer self(this);
    const QPointer guarded(dialog);
    dialog->setCheckBoxText(tr("No more reminders"));
    const auto result = KLiteContentDlg::Result(dialog->exec());
    // The check box has to be read before the dialog is deleted. If the dialog is gone already,
    // the box counts as unticked and the delete of a null pointer does nothing.
    const PromptAnswer answer{result, guarded && guarded->isChecked()};
    delete guarded;
    return self ? std::optional(answer) : std::nullopt;
}

void KBexilCommonHalixSubpage::showResultToast(QWidget *anchor, bool success, int delayMs,
                                               const QPoint &offset)
{
    const QString text = success ? tr("Added to \"Home - My Applications\"")
                                 : tr("Failed to add, please try again later");
    scheduleToast(anchor, delayMs, [=] {
        // Static, so that one toast serves all sub-pages and a new message replaces the one before
        // it.
        static QPointer<KLiteToastWidget> toast;
        // One that told of a failure would die with its dialog.
        if (toast && toast->parentWidget() != anchor)
            delete toast;
        // The QPointer is null at first, after the delete above, and when the toast has died with
        // its parent; each case needs a new toast.
        if (!toast)
            toast = new KLiteToastWidget(anchor);
        toast->setContentMargins(QMargins(18, 6, 16, 6) * KLiteStyle::dpi());
        showToastNow(toast, anchor, success, text, offset);
    });
}

// When to ask

QString KBexilCommonHalixSubpage::settingsKey(const QString &name) const
{
    // Apps without a group have no suffix, so they share one time and one flag as long as the key
    // names are the same.
    return "kbexilcommon/" + name + m_shortcutGroup;
}

bool KBexilCommonHalixSubpage::readNoMoreReminders() const
{
    return orx::KPluginsSettings().value(settingsKey(hintKey())).toBool();
}

QDateTime KBexilCommonHalixSubpage::readLastPromptTime() const
{
    const QDateTime time = orx::KPluginsSettings().value(settingsKey(timestampKey())).toDateTime();
    // A missing or unreadable time counts as 1970, so that a user who has never declined is asked
    // at the first close.
    return time.isValid() ? time : QDateTime::fromMSecsSinceEpoch(0);
}

// A prompt whose answer cannot be kept is only asked again.

void KBexilCommonHalixSubpage::saveNoMoreReminders() const
{
    std::ignore = orx::KPluginsSettings().store(settingsKey(hintKey()), true);
}

void KBexilCommonHalixSubpage::saveLastPromptTime() const
{
    std::ignore =
        orx::KPluginsSettings().store(settingsKey(timestampKey()), QDateTime::currentDateTime());
}

bool KBexilCommonHalixSubpage::isPromptDue() const
{
    // daysTo counts calendar dates, not spans of 24 hours. With an interval of 7, a prompt
    // declined on the 1st is not due on the 8th (7 > 7 fails) but is on the 9th. Because of qAbs,
    // a stored time more than the interval ahead, as after the clock was set back, is due too
    // instead of blocking prompts until that date has passed.
    const qint64 days = readLastPromptTime().daysTo(QDateTime::currentDateTime());
    return !readNoMoreReminders() && qAbs(days) > m_promptIntervalDays;
}

void KBexilCommonHalixSubpage::saveAnswer(const PromptAnswer &answer) const
{
    // Accepting leaves the old time as it is; from then on it is the existing shortcut or pin that
    // holds the same prompt back. If that is removed, the offer can return at the next close.
    if (!answer.isAccepted())
        saveLastPromptTime();
    if (answer.noMoreReminders)
        saveNoMoreReminders();
}

// The shortcuts

void KBexilCommonHalixSubpage::setShortcutInfo(const DesktopShortcutInfo &info)
{
    // An incomplete record leaves an earlier one in place and does not clear it.
    if (!info.name.isEmpty() && !info.arguments.isEmpty() && QFileInfo(info.iconPath).isFile())
        m_shortcut = info;
}

bool KBexilCommonHalixSubpage::hasUsableShortcutInfo() const
{
    // A record that has an icon has a name and arguments too.
    const QFileInfo icon(m_shortcut.iconPath);
    // A record that was never set has no icon file and fails here. The suffix is compared with
    // case, so "app.ICO" does not pass.
    return icon.isFile() && icon.suffix() == "ico";
}

std::optional<QString> KBexilCommonHalixSubpage::existingShortcutArguments() const
{
    DesktopShortcutTarget existing;
    if (!KBexilUtils::resolveDesktopShortCut(m_shortcut.name, existing))
        return std::nullopt;
    return existing.arguments;
}

bool KBexilCommonHalixSubpage::isOnDesktop() const
{
    const std::optional<QString> arguments = existingShortcutArguments();
    // The alias must not be empty, because contains() finds an empty string in every text and any
    // shortcut of that name would match. Without an alias, the search by arguments below decides
    // alone.
    const bool startsThisApp =
        arguments && !m_appIdAlias.isEmpty()
        && (arguments->contains(m_appId) || arguments->contains(m_appIdAlias));
    return startsThisApp || KBexilUtils::hasDesktopShortcutStarting(m_shortcut.arguments);
}

bool KBexilCommonHalixSubpage::createDesktopShortcut() const
{
    QString error;
    return KBexilUtils::createDesktopShortCutFromIcon(m_shortcut, error);
}

bool KBexilCommonHalixSubpage::addShortcuts(bool toQuickAccess, bool noMoreReminders)
{
    // When quick access is not asked for, nothing is pinned and this counts as success. The
    // desktop shortcut is attempted even after pinning has failed, and its own outcome goes only
    // into the report.
    const bool success = !toQuickAccess || addToQuickAccess(m_appId);
    reportAccepted(noMoreReminders, createDesktopShortcut(),
                   {{"fast", yesOrNo(toQuickAccess)},
                    {"addfast", toQuickAccess ? successOrFailure(success) : QString()}});
    return success;
}

// Telemetry

void KBexilCommonHalixSubpage::reportDisplay() const
{
    report("bexil_public_display", "0[module]", {});
}

void KBexilCommonHalixSubpage::reportAccepted(bool noMoreReminders, bool isOnDesktop,
                                              KEventParams params) const
{
    params.insert("adddesktop", "Y");
    // "adddesktop" is the same for each accepted prompt; this entry tells whether the shortcut was
    // really created.
    params.insert("addresult", successOrFailure(isOnDesktop));
    params.insert("noreminders", yesOrNo(noMoreReminders));
    report("bexil_public_click", "adddeskvisit[button]", std::move(params));
}

void KBexilCommonHalixSubpage::reportDeclined(bool noMoreReminders) const
{
    report("bexil_public_click", "close[button]", {{"noreminders", yesOrNo(noMoreReminders)}});
}

void KBexilCommonHalixSubpage::report(const QString &event, const QString &element,
                                      KEventParams params) const
{
    params.insert("appid", m_appId);
    // The element ends a fixed path: "close[button]" is sent as
    // "bexil_public.adddeskvisit.adddeskvisit.close[button]".
    params.insert("klm", "bexil_public.adddeskvisit.adddeskvisit." + element);
    KBexilUtils::reportEvent(event, std::move(params));
}

// The quick-access dialog

KBexilHalixSubpageDlg::KBexilHalixSubpageDlg(KBexilCommonHalixSubpage *subPage, QWidget *parent)
    : KLiteContentDlg(parent)
    , m_subPage(subPage)
{}

void KBexilHalixSubpageDlg::setPicture(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return;
    auto *label = new QLabel;
    // The picture is fitted into the box without distortion: at a scale of 1, one of 1104 x 280
    // becomes 552 x 140.
    label->setPixmap(QPixmap(path).scaled(KLiteStyle::dpiScaledSize({552, 280}),
                                          Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setAlignment(Qt::AlignHCenter);
    label->setContentsMargins(0, KLiteStyle::dpiScaled(24), 0, 0);
    setCustomContentWidget(label);
    setMinimumSize(KLiteStyle::dpiScaledSize({600, 466}));
}

void KBexilHalixSubpageDlg::onLeftButtonClicked()
{
    if (!m_subPage)
        return;
    if (m_subPage->addShortcuts(true, isChecked())) {
        // done() ends the exec() in execPrompt with the accepting result, after which this dialog
        // is deleted. The toast of a success is therefore anchored to the parent, while that of a
        // failure can use the dialog, which stays open for another try.
        done(LeftButtonClicked);
        m_subPage->showResultToast(parentWidget(), true, 0, windowToastOffset());
    } else {
        m_subPage->showResultToast(this, false, 0, dialogToastOffset());
    }
}
