#pragma once

#include <QMap>
#include <QStringList>

class QPalette;
class QWidget;

/// The suite's save dialog, with local and cloud locations. Used on the GUI thread.
class KCfdInputBoxBase
{
public:
    /// "Title", "InitialName", "InitialDir"; "Filters" as "label|patterns|label|patterns" and the
    /// "Index" of the first one shown, from 1; "IsShowCloudTab" and "IsConfirmOverwrite" as "1" or
    /// "0". Other keys only say who is asking.
    using Options = QMap<QString, QString>;

    virtual ~KCfdInputBoxBase() = default;

    virtual void init(const Options &options) = 0;
    virtual void setPalette(const QPalette &palette) = 0;
    /// Shows the dialog modally. The chosen paths; none when it was cancelled or lost its parent.
    virtual QStringList run(QWidget *parent) = 0;
};

/// Export "CreateCfdInputBoxProxy". The caller owns the box.
using CreateCfdInputBoxFunction = KCfdInputBoxBase *(*)();
