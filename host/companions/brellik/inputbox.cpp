/*
 * Builds and runs a save dialog from a map of string options. The caller gets a box from the
 * exported function, sets the options and the palette, and then calls run(), which journals the
 * options, creates a Qt file dialog and returns the paths that come back from it. Options and
 * palette are read only while run() creates the dialog, so both must be set before it.
 */
#include "interfaces.h"

#include "mrvlite/app/kaccount.h"
#include "mrvlite/cloud/cloudfolder.h"
#include "mrvlite/ui/filedialogs.h"
#include "mrvlite/ui/klitestyle.h"
#include "orx/journal.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTreeView>

namespace {

/// In Qt's form, "Documents (*.doc *.docx)".
QStringList nameFilters(const QString &filters)
{
    const QStringList fields = filters.split('|');
    QStringList names;
    // Fields count in pairs, so a last label without patterns is dropped.
    for (int index = 0; index + 1 < fields.size(); index += 2) {
        QString label = fields.at(index);
        QString patterns = fields.at(index + 1);
        // The label may already show its patterns: "Documents (*.doc;*.docx)" with "*.doc;*.docx"
        // is cut to "Documents" and becomes "Documents (*.doc *.docx)".
        label.remove('(' + patterns + ')');
        names.append(QString("%1 (%2)").arg(label.trimmed(), patterns.replace(';', ' ')));
    }
    return names;
}

/// The first suffix that the filter names; empty when it takes any.
QString suffixOf(const QString &nameFilter)
{
    // Matches in the last parentheses only: "Documents (*.doc *.docx)" gives "doc", while "All
    // files (*.*)" has no word after the dot and gives nothing.
    static const QRegularExpression firstPattern(R"(\(\*\.(\w+)[^(]*$)");
    return firstPattern.match(nameFilter).captured(1);
}

QList<QUrl> places(bool withCloud)
{
    QList<QUrl> urls{
        QUrl::fromLocalFile(QDir::homePath()),
        QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))};
    const KAccount *account = KAccount::instance();
    // The folder is created here if need be, and the order of the tests keeps that from happening
    // when no user is logged in.
    if (withCloud && account && !account->userId().isEmpty() && QDir().mkpath(cloudFolder()))
        urls.append(QUrl::fromLocalFile(cloudFolder()));
    return urls;
}

class InputBox : public KCfdInputBoxBase
{
public:
    void init(const Options &options) override { m_options = options; }
    void setPalette(const QPalette &palette) override { m_palette = palette; }

    QStringList run(QWidget *parent) override
    {
        QJsonObject asked;
        for (auto it = m_options.cbegin(); it != m_options.cend(); ++it)
            asked.insert(it.key(), it.value());
        // Recorded before the dialog opens, so a cancelled request is in the journal too.
        orx::journal::action("showSaveDialog", asked);
        return mrvlite::execFileDialog(createDialog(parent));
    }

private:
    // A missing key counts as off, like any value but "1".
    bool isOn(const QString &key) const { return m_options.value(key) == "1"; }

    QFileDialog *createDialog(QWidget *parent) const
    {
        auto *dialog = new QFileDialog(parent, m_options.value("Title"));
        // The desktop's own dialog would not offer the cloud folder.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        // Qt's option is the negative one, hence the "!": without "IsConfirmOverwrite" an existing
        // file is accepted without a question.
        dialog->setOption(QFileDialog::DontConfirmOverwrite, !isOn("IsConfirmOverwrite"));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setPalette(m_palette);
        dialog->resize(KLiteStyle::dpiScaledSize({760, 480}));
        dialog->setSidebarUrls(places(isOn("IsShowCloudTab")));
        // Qt makes it too narrow for the names of the places.
        if (auto *sidebar = dialog->findChild<QWidget *>("sidebar"))
            sidebar->setMinimumWidth(dialog->width() / 6);
        // Qt leaves the room beside the columns empty; the names are what needs it.
        if (auto *files = dialog->findChild<QTreeView *>("treeView")) {
            files->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
            files->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        }
        dialog->setDirectory(m_options.value("InitialDir", QDir::homePath()));
        setFilters(dialog);
        // Only a name: the user alone chooses the folder.
        dialog->selectFile(QFileInfo(m_options.value("InitialName")).fileName());
        return dialog;
    }

    void setFilters(QFileDialog *dialog) const
    {
        const QStringList filters = nameFilters(m_options.value("Filters"));
        dialog->setNameFilters(filters);
        // "2" picks filters[1]. A missing or unreadable index becomes -1, for which value() gives
        // an empty string instead of reading out of range.
        dialog->selectNameFilter(filters.value(m_options.value("Index").toInt() - 1));
        const auto completeNames = [dialog](const QString &filter) {
            dialog->setDefaultSuffix(suffixOf(filter));
        };
        // The signal reports only the user's later choices, so the filter shown first needs this
        // call. With "(*.doc *.docx)" selected, a typed "report" becomes "report.doc".
        completeNames(dialog->selectedNameFilter());
        QObject::connect(dialog, &QFileDialog::filterSelected, dialog, completeNames);
    }

    Options m_options;
    QPalette m_palette;
};

} // namespace

// C linkage keeps the name unmangled, so it can be looked up as a plain string.
extern "C" Q_DECL_EXPORT KCfdInputBoxBase *CreateCfdInputBoxProxy()
{
    return new InputBox;
}
