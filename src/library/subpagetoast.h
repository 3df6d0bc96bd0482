#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class KLiteToastWidget;
class QWidget;

// What the result toasts of the sub-pages have in common.

/// How far below the top of a main window, or of a dialog, a toast lies.
QPoint windowToastOffset();
QPoint dialogToastOffset();

/// Runs `show` after the delay, unless the anchor is null or gone by then. The sub-page that asked
/// is usually gone.
void scheduleToast(QWidget *anchor, int delayMs, const std::function<void()> &show);

void showToastNow(KLiteToastWidget *toast, const QWidget *anchor, bool success, const QString &text,
                  const QPoint &offset);
