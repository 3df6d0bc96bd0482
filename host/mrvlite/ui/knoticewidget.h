#pragma once

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;

/// Stands where the suite would show an editor, an app or a window of its own, and says what was
/// asked of it. All texts are shown as plain text.
class KNoticeWidget : public QWidget
{
    Q_OBJECT

public:
    KNoticeWidget(const QString &iconName, const QString &heading, const QString &text,
                  QWidget *parent = nullptr);

    void setText(const QString &text);
    void addButton(const QString &label, const std::function<void()> &onClicked);
    /// Below the buttons, until the next one; empty words take it away.
    void showProblem(const QString &words);

private:
    QLabel *m_text;
    QLabel *m_problem;
    QHBoxLayout *m_buttons;
};
