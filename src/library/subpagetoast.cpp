#include "subpagetoast.h"

#include "mrvlite/ui/kdrawhelper.h"
#include "mrvlite/ui/klitestyle.h"
#include "mrvlite/ui/klitetoastwidget.h"

QPoint windowToastOffset()
{
    return {0, KLiteStyle::dpiScaled(120)};
}

QPoint dialogToastOffset()
{
    return {0, KLiteStyle::dpiScaled(24)};
}

void scheduleToast(QWidget *anchor, int delayMs, const std::function<void()> &show)
{
    if (!anchor)
        return;
    // QTimer::singleShot would keep the function beyond the anchor, and so beyond the add-on.
    auto *timer = new QTimer(anchor);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, show);
    QObject::connect(timer, &QTimer::timeout, timer, &QObject::deleteLater);
    timer->start(delayMs);
}

void showToastNow(KLiteToastWidget *toast, const QWidget *anchor, bool success, const QString &text,
                  const QPoint &offset)
{
    toast->setText(text);
    toast->setIcon(KDrawHelper::loadIcon(success ? "toast_normal" : "toast_error"));
    toast->showAtTop(anchor, offset);
}
