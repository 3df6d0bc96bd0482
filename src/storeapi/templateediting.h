#pragma once

#include "customprops/writecustomprops.h"

#include <functional>

class KDownloadInfo;
class QObject;

/// A copy of a downloaded template, with these properties, in a sub-folder beside it.
struct TemplateEdit
{
    QString sourcePath;
    QString subFolder;
    kbexil::CustomProps properties;
};

/// Receives the edited copy, or the unchanged source when the edit fails or takes too long.
using TemplateReadyFunction = std::function<void(const QString &path)>;

/// Calls `onReady` once, perhaps before it returns, unless `context` is gone by then.
void editTemplate(const TemplateEdit &edit, QObject *context, const TemplateReadyFunction &onReady);

/// The same for a task's file: the task shows WritingProperties meanwhile, and is then finished,
/// with the copy as its file when there is one. A task that is cancelled or gone before the edit
/// ends is left as it is, and `onReady` is not called.
void editAndFinishTask(KDownloadInfo *task, const TemplateEdit &edit, QObject *context,
                       const TemplateReadyFunction &onReady);
