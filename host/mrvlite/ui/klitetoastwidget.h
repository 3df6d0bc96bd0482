#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;

/// A short message that floats over a widget, takes no input, and closes and deletes itself after a
/// moment.
class KLiteToastWidget : public QFrame
{
    Q_OBJECT

public:
    explicit KLiteToastWidget(QWidget *parent);

    void setText(const QString &text);
    void setIcon(const QIcon &icon);
    void setContentMargins(const QMargins &margins);

    /// Shows the toast at the middle of the anchor's top edge, moved by the offset. A toast that is
    /// shown already starts its time anew.
    void showAtTop(const QWidget *anchor, const QPoint &offset);

private:
    QLabel *m_icon;
    QLabel *m_text;
    QTimer m_closeTimer;
};
