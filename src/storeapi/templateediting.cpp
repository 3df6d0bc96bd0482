#include "templateediting.h"

#include "customprops/kcustompropshelper.h"
#include "kdownloadinfo.h"

#include <QPointer>

namespace {

constexpr int kCustomPropsTimeoutMs = 2000;
constexpr int kPercentWhileEditing = 99;

void startEdit(const TemplateEdit &edit, const TemplateReadyFunction &onReady)
{
    kbexil::KCustomPropsHelper::modifyCustomProps(
        edit.sourcePath, edit.subFolder, edit.properties,
        [onReady](const QString &, const QString &copy) { onReady(copy); },
        [onReady](const QString &source, const auto &) { onReady(source); }, kCustomPropsTimeoutMs);
}

TemplateReadyFunction guarded(QObject *context, const TemplateReadyFunction &onReady)
{
    return [context = QPointer(context), onReady](const QString &path) {
        if (context)
            onReady(path);
    };
}

} // namespace

void editTemplate(const TemplateEdit &edit, QObject *context, const TemplateReadyFunction &onReady)
{
    startEdit(edit, guarded(context, onReady));
}

void editAndFinishTask(KDownloadInfo *task, const TemplateEdit &edit, QObject *context,
                       const TemplateReadyFunction &onReady)
{
    task->setPercent(kPercentWhileEditing);
    task->setStatus(TaskStatus::WritingProperties);
    startEdit(edit, [task = QPointer(task), then = guarded(context, onReady)](const QString &path) {
        // A cancel ends the task here: the copy stays, and nothing opens.
        if (!task || task->isCancelled())
            return;
        task->finish();
        task->setCopyPath(path);
        then(path);
    });
}
